#include "analysis/session/analysissession.h"

#include <algorithm>
#include <optional>

#include "analysis/analyse.h"
#include "model/datetime.h"
#include "programmes/programmestore.h"

namespace olva {

AnalysisSession::AnalysisSession(AnalysisSessionParts parts) : parts_(parts) {}

bool AnalysisSession::HasSubject() const {
    return !records::TrimBlanks(parts_.subject.CustNo).empty();
}

void AnalysisSession::Open() {
    subject_ = parts_.subject.Data();
    shown_ = parts_.current;
    treatment_ = parts_.current.MEMO1;
    treatmentChanged_ = false;
    rows_.clear();
    shownRow_ = -1;
    std::optional<store::DatabaseError> programmeError;
    try {
        ReadProgrammes();
    } catch (const store::DatabaseError& e) {
        programmeError = e;
    }
    Analyse();
    if (HasSubject()) {
        rows_ = records::ListMeasurements(parts_.db, parts_.subject.CustNo);
        if (shown_.MKEY > 0) {
            auto it = std::find_if(
                rows_.begin(), rows_.end(),
                [this](const records::MeasurementRow& r) { return r.MKEY == shown_.MKEY; });
            if (it != rows_.end()) shownRow_ = static_cast<int>(it - rows_.begin());
        }
    }
    if (programmeError) throw *programmeError;
}

void AnalysisSession::ReadProgrammes() {
    userProgrammes_.clear();
    makerProgrammes_.clear();
    userProgrammes_ = programmes::LoadProgrammes(parts_.db);
    if (parts_.maker) makerProgrammes_ = programmes::LoadProgrammes(*parts_.maker);
}

void AnalysisSession::Analyse() {
    makerShown_.reset();
    indices_ = olva::Analyse(shown_, subject_, parts_.meridians.Coefficients());
    analysis_ = AnalysisList(indices_);
    food_ = FoodList(indices_);
    prescriptions_ = PrescriptionList(indices_);
    const double now = parts_.now ? parts_.now() : NowDateTime();
    userMatches_ = MatchProgrammes(userProgrammes_, indices_, subject_, now, kUserProgrammeLimit);
    makerMatches_ = MatchProgrammes(makerProgrammes_, indices_, subject_, now);
}

const TherapyProgramme* AnalysisSession::MakerProgrammeNamed(std::string_view name) const {
    return programmes::FindProgrammeByName(makerProgrammes_, name);
}

const TherapyProgramme* AnalysisSession::ChooseMakerProgramme(int row) {
    if (row < 0 || row >= static_cast<int>(makerMatches_.size())) return nullptr;
    // The list shows names: the programme is the first of the file with that name.
    const TherapyProgramme* p = MakerProgrammeNamed(makerMatches_[row].ProName);
    if (!p) return nullptr;
    makerShown_ = *p;
    return MakerShown();
}

int AnalysisSession::AdviceButtonCount(MeridianList list) {
    switch (list) {
        case MeridianList::kPrescription:
            return static_cast<int>(TherapyProgramme{}.ProMed.size());
        case MeridianList::kFood:
            return static_cast<int>(TherapyProgramme{}.ProHel.size());
        case MeridianList::kAnalysis:
            break;
    }
    return 0;
}

std::optional<std::string> AnalysisSession::MakerAdvice(MeridianList list, int button) const {
    if (!makerShown_ || button < 0 || button >= AdviceButtonCount(list)) return std::nullopt;
    return list == MeridianList::kPrescription ? makerShown_->ProMed[button]
                                               : makerShown_->ProHel[button];
}

std::optional<programmes::CustomKeyLaunch> AnalysisSession::UserProgrammeKey(int index,
                                                                             int k) const {
    if (index < 0 || index >= static_cast<int>(userMatches_.size())) return std::nullopt;
    return programmes::CustomKeyProgram(userMatches_[index], k);
}

records::Outcome AnalysisSession::OpenKnowledge() {
    knowledge_.reset();
    if (!parts_.knowledge) return {};
    return records::Attempt(
        [this] { knowledge_ = std::make_unique<records::KnowledgeBase>(*parts_.knowledge); });
}

records::Outcome AnalysisSession::SelectedKnowledge(const ListSelections& selections,
                                                    KnowledgePanels& panels) const {
    panels = {};
    if (!knowledge_) return {};
    auto entryAt = [](const std::vector<ListEntry>& entries, int i) -> const ListEntry* {
        return i >= 0 && i < static_cast<int>(entries.size()) ? &entries[std::size_t(i)]
                                                              : nullptr;
    };
    KnowledgePanels read;
    records::Outcome outcome = records::Attempt([&] {
        if (const ListEntry* e = entryAt(analysis_, selections.analysis)) {
            read.analysis = AnalysisTexts(*knowledge_, *e, indices_);
        }
        if (const ListEntry* e = entryAt(food_, selections.food)) {
            read.food = FoodTexts(*knowledge_, e->key, indices_);
        }
        if (const ListEntry* e = entryAt(prescriptions_, selections.prescription)) {
            read.prescription = PrescriptionTexts(*knowledge_, e->key, indices_);
        }
    });
    if (outcome.Ok()) panels = std::move(read);
    return outcome;
}

std::string AnalysisSession::UserProgrammePicture(std::int64_t mkey) const {
    return programmes::ReadProgrammePicture(parts_.db, mkey);
}

AnalysisSession::Choice AnalysisSession::ChooseRecord(int row) {
    if (row < 0 || row >= static_cast<int>(rows_.size()) || row == shownRow_) {
        return Choice::kUnchanged;
    }
    SaveTreatmentRecord();
    const records::MeasurementRow& r = rows_[row];
    if (!std::all_of(r.ME.begin(), r.ME.end(), [](double v) { return v > 0; })) {
        return Choice::kUnfinished;
    }
    shown_ = records::RecordOfRow(r);
    shownRow_ = row;
    treatment_ = shown_.MEMO1;
    treatmentChanged_ = false;
    Analyse();
    return Choice::kLoaded;
}

void AnalysisSession::EditTreatmentRecord(std::string text) {
    treatment_ = std::move(text);
    treatmentChanged_ = true;
}

void AnalysisSession::PasteIntoTreatmentRecord(std::string_view selected) {
    EditTreatmentRecord(AppendPastedText(treatment_, selected));
}

void AnalysisSession::SaveTreatmentRecord() {
    if (!treatmentChanged_) return;
    const bool isCurrent = shown_.MKEY == 0 || shown_.MKEY == parts_.current.MKEY;
    if (isCurrent) parts_.current.MEMO1 = treatment_;
    if (shown_.MKEY > 0) {
        records::WriteMeasurementNotes(parts_.db, shown_.MKEY, treatment_);
        // The list keeps its rows for the whole visit: coming back to this row must show
        // what was written, not what was read at opening.
        for (records::MeasurementRow& r : rows_) {
            if (r.MKEY == shown_.MKEY) r.MEMO1 = treatment_;
        }
    }
    shown_.MEMO1 = treatment_;
    treatmentChanged_ = false;
}

std::string AppendPastedText(std::string_view treatment, std::string_view selected) {
    std::string text(treatment);
    // Each addition is a line of its own, as when lines are added to a memo.
    if (!text.empty() && text.back() != '\n') text += '\n';
    text += '\n';
    text += selected;
    return text;
}

ListSelections InitialSelections(const AnalysisSession& session) {
    ListSelections s;
    s.analysis = session.AnalysisEntries().empty() ? -1 : 0;
    s.food = session.FoodEntries().empty() ? -1 : 0;
    s.prescription = session.PrescriptionEntries().empty() ? -1 : 0;
    return s;
}

namespace {

constexpr int kAssessmentEntries = 5;

int IndexOfKey(const std::vector<ListEntry>& entries, int key) {
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].key == key) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace

ListSelections SelectionsAfterChoosing(const AnalysisSession& session, ListSelections current,
                                       MeridianList list, int index) {
    const std::vector<ListEntry>* entries = nullptr;
    switch (list) {
        case MeridianList::kAnalysis:
            entries = &session.AnalysisEntries();
            break;
        case MeridianList::kFood:
            entries = &session.FoodEntries();
            break;
        case MeridianList::kPrescription:
            entries = &session.PrescriptionEntries();
            break;
    }
    if (index < 0 || index >= static_cast<int>(entries->size())) return current;
    if (list == MeridianList::kAnalysis && index < kAssessmentEntries) {
        current.analysis = index;
        return current;
    }
    const int key = (*entries)[index].key;
    ListSelections next;
    next.analysis = IndexOfKey(session.AnalysisEntries(), key);
    next.food = IndexOfKey(session.FoodEntries(), key);
    next.prescription = IndexOfKey(session.PrescriptionEntries(), key);
    return next;
}

}  // namespace olva
