/*
 * Runs the subject editor's dialog logic over a database and an abstract view. In mode 1, Open
 * reads the row, and FormFrom fills the form and records the texts shown. Save turns the entry
 * into SubjectFields, handing back the stored text for any input that still shows it. It then
 * calls UpdateSubject (passing the row as read, so changes at other workstations are detected) or
 * AddSubject. Duplicate and empty-number refusals and engine failures keep the window open; a
 * change elsewhere reloads the form, while a deletion elsewhere or a successful save closes it.
 */
#include "records/subjecteditsession.h"

#include <algorithm>

#include <cmath>

#include "model/datetime.h"
#include "records/displayfields.h"
#include "store/schema.h"
#include "records/subjectedit.h"

namespace olva::records {
namespace {

constexpr char kEditStatus[] = "修改受测者基本数据，确认后请将数据储存。";
constexpr char kAddStatus[] =
    "新增受测者数据，编号及性别部分务必输入，其他部分则不限定。确认后请将数据储存。";

// Only text inputs have an OvCust field; birth, sex and remarks give nullptr, so SubjectInputLimit
// returns 0 (no limit) for them.
const char* FieldOf(SubjectInput input) {
    switch (input) {
        case SubjectInput::kNumber:
            return "CustNo";
        case SubjectInput::kName:
            return "Name";
        case SubjectInput::kAddress:
            return "Addr";
        case SubjectInput::kEmail:
            return "EMail";
        case SubjectInput::kTel:
            return "Tel";
        case SubjectInput::kMobile:
            return "Tel2";
        case SubjectInput::kFax:
            return "Tel3";
        case SubjectInput::kBirth:
        case SubjectInput::kSex:
        case SubjectInput::kRemarks:
            break;
    }
    return nullptr;
}

}  // namespace

int SubjectInputLimit(SubjectInput input) {
    const char* field = FieldOf(input);
    // A field missing from the schema, or one that is not text, also gives 0.
    const store::FieldDef* def = field ? store::FindFieldDef("OvCust", field) : nullptr;
    if (!def || def->type != store::FieldType::kText) return 0;
    // The editor takes fewer characters for a name and an address than their fields
    // hold, so that they fit the printed report's lines.
    switch (input) {
        case SubjectInput::kName:
            return std::min(def->size, 20);
        case SubjectInput::kAddress:
            return std::min(def->size, 50);
        default:
            return def->size;
    }
}

SubjectEditSession::SubjectEditSession(SubjectEditContext& context, SubjectEditView& view,
                                       SubjectEditMode mode, std::int64_t subjectKey,
                                       bool defaultMale)
    : context_(context), view_(view), mode_(mode), subjectKey_(subjectKey) {
    // The picker opens on today, unticked; Enter on that date means no birth date.
    const double now = context_.now ? context_.now() : NowDateTime();
    // Dropping the time of day lets UntickOnEnter compare whole days; for example, 45000.63
    // becomes 45000.
    defaultDate_ = std::floor(now);
    form_.birthDate = defaultDate_;
    form_.male = defaultMale;
}

bool SubjectEditSession::Open() {
    // Modes 2 and 3 keep the blank form set up by the constructor and read nothing.
    if (!Editing()) return true;
    const Outcome read = Attempt([&] { loaded_ = ReadSubject(context_.db, subjectKey_); });
    if (!FailureReporter(context_.messages, context_.playTone).Check(read)) return false;
    FormFrom(loaded_);
    return true;
}

void SubjectEditSession::FormFrom(const SubjectRecord& s) {
    form_.texts = {s.CustNo, s.Name, s.Addr, s.EMail, s.Tel, s.Tel2, s.Tel3, s.Memo};
    form_.male = s.Sex;
    // A stored value at or below kNoBirthDateLimit counts as no birth date; the picker then opens
    // on today.
    form_.birthGiven = s.DBirth > kNoBirthDateLimit;
    form_.birthDate = form_.birthGiven ? std::floor(s.DBirth) : defaultDate_;
    // This starts as the stored texts; Shown may replace it with what the inputs really display.
    shown_ = form_.texts;
}

std::string SubjectEditSession::Title() const {
    return Editing() ? "受测者数据修改" : "受测者资料新增";
}

std::string SubjectEditSession::StatusText() const { return Editing() ? kEditStatus : kAddStatus; }

bool SubjectEditSession::CanSave(std::string_view number) { return !TrimBlanks(number).empty(); }

bool SubjectEditSession::UntickOnEnter(double picked) const {
    // The picked value is floored too, so any time part it carries does not stop the untick.
    return std::floor(picked) == defaultDate_;
}

void SubjectEditSession::Save(const SubjectEntry& entry) {
    const bool editing = Editing();
    // A text that still shows what was read goes back exactly as it was read.
    const auto text = [&](const std::string& typed, const std::string& shown,
                          const std::string& stored) {
        // When adding, the typed text is always used, since loaded_ holds nothing read.
        return editing && typed == shown ? stored : typed;
    };
    const SubjectTexts& t = entry.texts;
    SubjectFields f;
    f.CustNo = text(t.number, shown_.number, loaded_.CustNo);
    f.Name = text(t.name, shown_.name, loaded_.Name);
    f.Sex = entry.male;
    f.Addr = text(t.address, shown_.address, loaded_.Addr);
    f.EMail = text(t.email, shown_.email, loaded_.EMail);
    f.Tel = text(t.tel, shown_.tel, loaded_.Tel);
    f.Tel2 = text(t.mobile, shown_.mobile, loaded_.Tel2);
    f.Tel3 = text(t.fax, shown_.fax, loaded_.Tel3);
    f.Memo = text(t.remarks, shown_.remarks, loaded_.Memo);
    // 0 stands for no birth date; it stays 0 when the box is unticked.
    f.DBirth = 0.0;
    if (entry.birthGiven) {
        // A ticked box with text that is no date refuses the save before any database call.
        if (!entry.birthDate) {
            context_.messages.ShowMessage(
                kInformAttention, "生日「" + entry.birthText + "」不是正确的日期，请重新输入。");
            view_.Focus(SubjectInput::kBirth);
            return;
        }
        f.DBirth = std::floor(*entry.birthDate);
    }
    SubjectSaveResult result;
    const Outcome outcome = Attempt([&] {
        result = editing ? UpdateSubject(context_.db, subjectKey_, f, &loaded_)
                         : AddSubject(context_.db, f);
    });
    // Check reports the failure itself; returning leaves the window open with the entries kept.
    if (!FailureReporter(context_.messages, context_.playTone).Check(outcome)) return;
    switch (result.status) {
        case SubjectSaveStatus::kEmptyNumber:
            view_.Focus(SubjectInput::kNumber);
            return;
        case SubjectSaveStatus::kDuplicate:
            if (context_.playTone) context_.playTone(ToneKind::kNotice);
            context_.messages.ShowMessage(kInformAttention,
                                          DuplicateNumberMessage(result.duplicateName));
            // After a refused renumbering, the old trimmed number goes back into the input.
            if (editing) view_.ShowNumber(TrimBlanks(loaded_.CustNo));
            view_.Focus(SubjectInput::kNumber);
            return;
        case SubjectSaveStatus::kChangedElsewhere:
            if (context_.playTone) context_.playTone(ToneKind::kNotice);
            context_.messages.ShowMessage(kInformAttention, kChangedElsewhereMessage);
            // The next save compares against this newer row; FormFrom also resets shown_ to its
            // texts.
            loaded_ = result.current;
            FormFrom(loaded_);
            view_.ShowForm(form_);
            return;
        case SubjectSaveStatus::kDeletedElsewhere:
            if (context_.playTone) context_.playTone(ToneKind::kNotice);
            context_.messages.ShowMessage(kInformAttention, kDeletedElsewhereMessage);
            view_.Close();
            return;
        case SubjectSaveStatus::kSaved:
            break;
    }
    // These are set only on kSaved. The number is trimmed here even when it was written back
    // untrimmed as read.
    savedKey_ = result.rowKey;
    savedNumber_ = TrimBlanks(f.CustNo);
    added_ = !editing;
    view_.Close();
}

}  // namespace olva::records
