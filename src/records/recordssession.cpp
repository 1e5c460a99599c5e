#include "records/recordssession.h"

#include <cstdio>
#include <string_view>

#include "model/datetime.h"
#include "records/measurementstore.h"
#include "store/replacingfile.h"
#include "records/subjectedit.h"

namespace olva::records {
namespace {

constexpr char kLoadQuestion[] = "确定要加载这一笔记录吗？";
constexpr char kDeleteSubjectQuestion[] = "确定要删除本受测者的所有数据吗? (包括所有检测数据)";
constexpr char kDeleteMeasurementQuestion[] = "确定要删除这笔经络能量数据吗?";
constexpr char kStoreQuestion[] = "您要将检测资料存于这个受测者资料中吗？";

}  // namespace

double RecordsContext::Now() const { return now ? now() : NowDateTime(); }

RecordsSession::RecordsSession(RecordsContext& context, RecordsView& view, bool askBeforeLoad)
    : context_(context), view_(view), askBeforeLoad_(askBeforeLoad), list_(context.db, context.sort) {}

bool RecordsSession::Open() {
    // A database another program holds ends the opening with the message.
    try {
        list_.Open();
    } catch (const store::DatabaseError& e) {
        ReportError(e);
        return false;
    }
    list_.GotoNumberPrefix(TrimBlanks(context_.subject.CustNo));
    view_.ShowSubjectList(SubjectListChange::kReopened);
    ListMeasurementsOfCurrent();
    ShowCount();
    buttons_ = RecordsButtons{};
    view_.SetButtons(buttons_);
    return true;
}

const MeasurementRow* RecordsSession::CurrentMeasurement() const {
    return current_ >= 0 ? &rows_[static_cast<std::size_t>(current_)] : nullptr;
}

void RecordsSession::SubjectMoved() {
    ListMeasurementsOfCurrent();
    ShowCount();
}

void RecordsSession::MeasurementMoved(int row) {
    if (row < 0 || row >= static_cast<int>(rows_.size())) return;
    current_ = row;
    ShowCurrentMeasurement();
}

void RecordsSession::Reactivated() {
    if (!context_.db.IsServer()) return;
    std::string number;
    std::int64_t mkey = 0;
    try {
        if (const SubjectRecord* s = list_.Current()) number = s->CustNo;
        if (const MeasurementRow* m = CurrentMeasurement()) mkey = m->MKEY;
        list_.Open();
    } catch (const store::DatabaseError&) {
        return;  // the lists stay as they were; the next action reports the failure
    }
    if (!number.empty()) list_.GotoNumber(number);
    view_.ShowSubjectList(SubjectListChange::kReopened);
    ListMeasurementsOfCurrent(mkey);
    ShowCount();
}

void RecordsSession::SubjectListFocused() {
    measurementsFocused_ = false;
    const bool any = !list_.Empty();
    buttons_ = RecordsButtons{};
    buttons_.addSubject = true;
    buttons_.editSubject = any;
    buttons_.deleteSubject = any;
    view_.SetButtons(buttons_);
    view_.ShowFocusedList(false);
}

void RecordsSession::MeasurementListFocused() {
    measurementsFocused_ = true;
    const bool rows = !rows_.empty();
    const bool manual = static_cast<bool>(context_.manualEntry);
    buttons_ = RecordsButtons{};
    buttons_.load = rows;
    buttons_.modifyMeasurement = rows && manual;
    buttons_.deleteMeasurement = rows;
    buttons_.addMeasurement = !list_.Empty() && manual;
    view_.SetButtons(buttons_);
    view_.ShowFocusedList(true);
}

void RecordsSession::ListMeasurementsOfCurrent(std::int64_t keepMkey) {
    const SubjectRecord* s = nullptr;
    try {
        s = list_.Current();
        rows_ = s ? ListMeasurements(context_.db, s->CustNo) : std::vector<MeasurementRow>{};
    } catch (const store::DatabaseError& e) {
        rows_.clear();
        ReportError(e);
    }
    current_ = rows_.empty() ? -1 : 0;
    for (std::size_t i = 0; keepMkey != 0 && i < rows_.size(); ++i) {
        if (rows_[i].MKEY == keepMkey) current_ = static_cast<int>(i);
    }
    view_.ShowMeasurementList(rows_, s ? s->DBirth : 0.0, current_);
    ShowCurrentMeasurement();
}

void RecordsSession::ShowCurrentMeasurement() {
    const SubjectRecord* s = nullptr;
    try {
        s = list_.Current();
    } catch (const store::DatabaseError& e) {
        ReportError(e);
    }
    view_.ShowDetails(s ? s->Memo : std::string(), CurrentMeasurement());
}

void RecordsSession::ShowCount() {
    view_.ShowCount(FormatCountLabel(list_.Count(), static_cast<int>(rows_.size())));
}

void RecordsSession::Load(bool askFirst) {
    if (askFirst) {
        if (!context_.messages.ShowMessage(kAskInquiry, kLoadQuestion)) return;
        loadConfirmed_ = true;
    }
    const MeasurementRow* m = CurrentMeasurement();
    const SubjectRecord* s = nullptr;
    try {
        s = list_.Current();
    } catch (const store::DatabaseError& e) {
        ReportError(e);
        return;
    }
    if (!m || !s) return;
    LoadMeasurement(*s, *m, context_.record, context_.subject);
    loaded_ = true;
    view_.Close();
}

void RecordsSession::DeleteSubject() {
    context_.Tone(ToneKind::kNotice);
    if (!measurementsFocused_ && !list_.Empty() &&
        context_.messages.ShowMessage(kAskAttention, kDeleteSubjectQuestion)) {
        const int row = list_.CurrentRow();
        const std::int64_t key = list_.KeyAt(row);
        // The row that stands in its place afterwards: the next one, else the one before.
        const std::string next = row + 1 < list_.Count() ? list_.NumberAt(row + 1)
                                 : row > 0               ? list_.NumberAt(row - 1)
                                                         : std::string();
        try {
            records::DeleteSubject(context_.db, key);
        } catch (const store::DatabaseError& e) {
            ReportError(e);
        }
        try {
            list_.Open();
        } catch (const store::DatabaseError& e) {
            ReportError(e);
        }
        list_.GotoNumber(next);
        view_.ShowSubjectList(SubjectListChange::kReopened);
        ListMeasurementsOfCurrent();
        SubjectListFocused();
    }
    ShowCount();
}

void RecordsSession::DeleteMeasurement() {
    context_.Tone(ToneKind::kNotice);
    try {
        const SubjectRecord* s = list_.Current();
        const MeasurementRow* m = CurrentMeasurement();
        if (measurementsFocused_ && m && s &&
            context_.messages.ShowMessage(kAskAttention, kDeleteMeasurementQuestion)) {
            records::DeleteMeasurement(context_.db, m->MKEY, s->rowKey);
        } else if (s) {
            UpdateLatestDate(context_.db, s->rowKey);
        }
    } catch (const store::DatabaseError& e) {
        ReportError(e);
    }
    list_.ReadRowsAgain();
    view_.ShowSubjectList(SubjectListChange::kRowsChanged);
    ListMeasurementsOfCurrent();
    if (measurementsFocused_) MeasurementListFocused();
    ShowCount();
}

void RecordsSession::SubjectSaved(const std::string& number) {
    try {
        list_.Open();
    } catch (const store::DatabaseError& e) {
        ReportError(e);
    }
    list_.GotoNumber(number);
    view_.ShowSubjectList(SubjectListChange::kReopened);
    ListMeasurementsOfCurrent();
    ShowCount();
    view_.FocusList(false);
}

std::optional<RecordsSession::ManualEntryTarget> RecordsSession::ManualEntryFor(int mode) {
    if (!context_.manualEntry) return std::nullopt;
    const SubjectRecord* s = nullptr;
    try {
        s = list_.Current();
    } catch (const store::DatabaseError&) {
        return std::nullopt;
    }
    if (!s) return std::nullopt;
    const MeasurementRow* m = CurrentMeasurement();
    const std::int64_t mkey = m ? m->MKEY : 0;
    if (mode == 1 && mkey == 0) return std::nullopt;
    return ManualEntryTarget{mode, *s, mkey};
}

void RecordsSession::ManualEntryClosed(std::int64_t subjectKey) {
    list_.ReadRowsAgain();
    const int subjectRow = list_.FindKey(subjectKey);
    if (subjectRow >= 0) list_.SetCurrentRow(subjectRow);
    view_.ShowSubjectList(SubjectListChange::kRowsChanged);
    ListMeasurementsOfCurrent();
    if (!rows_.empty()) {
        try {
            UpdateLatestDate(context_.db, subjectKey);
        } catch (const store::DatabaseError& e) {
            ReportError(e);
        }
        list_.ReadRowsAgain();
        view_.ShowSubjectList(SubjectListChange::kRowsChanged);
    }
    ShowCount();
    view_.FocusList(true);
}

const SubjectRecord* RecordsSession::SubjectOnDisplay() {
    try {
        return list_.Current();
    } catch (const store::DatabaseError&) {
        return nullptr;
    }
}

bool RecordsSession::HistoryAvailable() {
    return context_.openHistory && SubjectOnDisplay() != nullptr;
}

void RecordsSession::OpenHistory() {
    if (!context_.openHistory) return;
    const SubjectRecord* s = SubjectOnDisplay();
    if (!s) return;
    const std::string number = s->CustNo;
    const std::int64_t subjectKey = s->rowKey;
    const MeasurementRow* before = CurrentMeasurement();
    const std::int64_t mkey = before ? before->MKEY : 0;
    context_.openHistory(number, [this, subjectKey](std::int64_t visit) {
        if (!LoadVisit(subjectKey, visit)) return;
        loaded_ = true;
        if (context_.showVisit) context_.showVisit();
    });
    // Notes written in the analysis of a visit show at once; the row stays marked.
    ListMeasurementsOfCurrent(mkey);
}

namespace {

// Characters no file name may hold on either platform become "_".
std::string FileNamePart(std::string_view text) {
    std::string part;
    for (char c : TrimBlanks(text)) {
        const bool bad = static_cast<unsigned char>(c) < 0x20 ||
                         std::string_view("\\/:*?\"<>|").find(c) != std::string_view::npos;
        part += bad ? '_' : c;
    }
    return part;
}

}  // namespace

std::string RecordsSession::DefaultCsvName(bool allSubjects) {
    const CalendarDateTime today = DecodeDateTime(context_.Now());
    char date[16];
    std::snprintf(date, sizeof date, "%04d%02d%02d", today.year, today.month, today.day);
    std::string name = "全部受测者";
    if (!allSubjects) {
        if (const SubjectRecord* s = SubjectOnDisplay()) {
            name = FileNamePart(s->CustNo);
            const std::string person = FileNamePart(s->Name);
            if (!person.empty()) name += "_" + person;
        }
    }
    return name + "_" + date + ".csv";
}

std::optional<int> RecordsSession::ExportCsv(bool allSubjects, const std::filesystem::path& file) {
    if (!context_.writeMeasurementsCsv || file.empty()) return std::nullopt;
    const SubjectRecord* subject = nullptr;
    if (!allSubjects) {
        subject = SubjectOnDisplay();
        if (!subject) return std::nullopt;
    }
    auto cannotWrite = [&] {
        context_.Tone(ToneKind::kNotice);
        context_.messages.ShowMessage(kInformImportant, "CSV文件无法写入：" + file.string());
        return std::nullopt;
    };
    int rows = 0;
    try {
        const bool written = store::WriteFileReplacing(
            file, [&](std::ostream& out) { rows = context_.writeMeasurementsCsv(out, subject); });
        if (!written) return cannotWrite();
    } catch (const store::DatabaseError& e) {
        ReportError(e);
        return std::nullopt;
    } catch (const std::exception&) {
        return cannotWrite();
    }
    context_.messages.ShowMessage(
        kInformInquiry, "已导出 " + std::to_string(rows) + " 笔检测资料到：\n" + file.string());
    return rows;
}

bool RecordsSession::LoadVisit(std::int64_t subjectKey, std::int64_t mkey) {
    try {
        const std::optional<MeasurementRow> row = ReadMeasurementRow(context_.db, mkey);
        const SubjectRecord subject = ReadSubject(context_.db, subjectKey);
        if (!row || subject.rowKey == 0) return false;
        LoadMeasurement(subject, *row, context_.record, context_.subject);
    } catch (const store::DatabaseError& e) {
        ReportError(e);
        return false;
    }
    return true;
}

void RecordsSession::ReportError(const store::DatabaseError& e) { context_.Failures().Report(e); }

SaveMeasurementSession::SaveMeasurementSession(RecordsContext& context, SaveMeasurementView& view)
    : context_(context), view_(view), list_(context.db, context.sort) {}

bool SaveMeasurementSession::Open() {
    // A database another program holds ends the opening with the message; the
    // measurement stays unsaved.
    try {
        list_.Open();
    } catch (const store::DatabaseError& e) {
        context_.Failures().Report(e);
        return false;
    }
    view_.ShowSubjectList(SubjectListChange::kReopened);
    view_.ShowCount(FormatCountLabel(list_.Count()));
    const std::string number = TrimBlanks(context_.subject.CustNo);
    if (!number.empty() && list_.GotoNumber(number)) {
        view_.ShowSubjectList(SubjectListChange::kMoved);
        SubjectMoved();
    } else {
        Choose(nullptr, false);
        view_.ClearListMark();  // nothing is chosen, nothing marked
        searchFirst_ = true;
    }
    return true;
}

void SaveMeasurementSession::SubjectMoved() {
    try {
        Choose(list_.Current(), true);
    } catch (const store::DatabaseError& e) {
        context_.Failures().Report(e);
    }
}

void SaveMeasurementSession::Choose(const SubjectRecord* s, bool enableStore) {
    chosenKey_ = s ? s->rowKey : 0;
    view_.ShowChosen(s, context_.subject.Sex);
    view_.SetStoreEnabled(enableStore && chosenKey_ != 0);
}

void SaveMeasurementSession::StoreChosen() {
    if (chosenKey_ == 0) return;
    try {
        const SubjectRecord subject = ReadSubject(context_.db, chosenKey_);
        if (subject.rowKey == 0) return;
        StoreMeasurement(context_.db, subject, context_.record, context_.subject);
    } catch (const store::DatabaseError& e) {
        context_.Failures().Report(e);
        return;
    }
    stored_ = true;
    view_.Close();
}

void SaveMeasurementSession::RowDoubleClicked() {
    if (list_.Empty()) return;
    SubjectMoved();
    if (context_.messages.ShowMessage(kAskInquiry, kStoreQuestion)) StoreChosen();
}

void SaveMeasurementSession::SubjectEditorClosed(bool added, const std::string& number,
                                                 int rowBefore) {
    if (added) {
        context_.Tone(ToneKind::kNotice);
        try {
            list_.Open();
        } catch (const store::DatabaseError& e) {
            context_.Failures().Report(e);
        }
        list_.GotoNumber(number);
        view_.ShowSubjectList(SubjectListChange::kReopened);
        view_.ShowCount(FormatCountLabel(list_.Count()));
        SubjectMoved();
        if (context_.messages.ShowMessage(kAskInquiry, kStoreQuestion)) StoreChosen();
        return;
    }
    list_.SetCurrentRow(rowBefore);
    if (chosenKey_ != 0) {
        view_.ShowSubjectList(SubjectListChange::kMoved);
        view_.SetStoreEnabled(true);
        view_.FocusSearch(false);
    } else {
        view_.SetStoreEnabled(false);
        view_.FocusSearch(true);
    }
}

}  // namespace olva::records
