#pragma once
// The analysis window's record keeping, apart from its drawing: which measurement is on
// display and its indices and lists, the subject's stored measurements, switching to
// another of them, and the treatment record with the rules for writing it back.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/assessmenttexts.h"
#include "analysis/energyindices.h"
#include "analysis/knowledge.h"
#include "analysis/programmematching.h"
#include "model/measurementrecord.h"
#include "model/meridianmodel.h"
#include "programmes/programmestore.h"
#include "store/database.h"
#include "records/failure.h"
#include "records/knowledgebase.h"
#include "records/measurementstore.h"
#include "records/subjectrecord.h"

namespace olva {

struct AnalysisSessionParts {
    store::Database& db;
    // The program's current measurement: its notes follow the treatment record.
    MeasurementRecord& current;
    const CurrentSubject& subject;
    const MeridianModel& meridians;
    // The maker's programmes ("olvaMCn.mdb"); none when null.
    store::Database* maker = nullptr;
    // The present local date-time, for the age in programme conditions; NowDateTime when
    // empty.
    std::function<double()> now = {};
    // The knowledge base ("olvaCn.mdb") whose texts pages 3 to 5 show; none when null.
    store::Database* knowledge = nullptr;
};

// The three meridian lists of pages 3 to 5 keep their selections in step.
enum class MeridianList { kAnalysis, kFood, kPrescription };
struct ListSelections {
    int analysis = -1;  // -1: nothing selected
    int food = -1;
    int prescription = -1;
    friend bool operator==(const ListSelections&, const ListSelections&) = default;
};

// The knowledge texts of the selected entries: the two panels of the meridian analysis
// page, and the panels of the food and prescription pages.
struct KnowledgePanels {
    AnalysisPanels analysis;
    PanelLines food;
    PanelLines prescription;
};

class AnalysisSession {
public:
    explicit AnalysisSession(AnalysisSessionParts parts);

    // Opening: the current measurement and its notes are copied and analysed, the
    // programmes are read and matched, and the current subject's stored measurements are
    // listed (none without a subject). A database error while reading is thrown after the
    // analysis, with the lists it concerns empty.
    void Open();

    const MeasurementRecord& Shown() const { return shown_; }
    const SubjectData& Subject() const { return subject_; }
    const EnergyIndices& Indices() const { return indices_; }
    const std::vector<ListEntry>& AnalysisEntries() const { return analysis_; }
    const std::vector<ListEntry>& FoodEntries() const { return food_; }
    const std::vector<ListEntry>& PrescriptionEntries() const { return prescriptions_; }
    // The programmes whose conditions hold for the record on display: the user's (at most
    // 1001, each with its MKEY) and the maker's, both in the order of their index.
    const std::vector<TherapyProgramme>& UserProgrammes() const { return userMatches_; }
    const std::vector<TherapyProgramme>& MakerProgrammes() const { return makerMatches_; }
    // Choosing an entry of "多经络分析": the first maker's programme with that name.
    const TherapyProgramme* MakerProgrammeNamed(std::string_view name) const;
    // Choosing row `row` of "多经络分析" (MakerProgrammes() order): the programme found by
    // its name is on display in the panels of pages 3 to 5 until a meridian entry is
    // chosen or another record is analysed. Null, with nothing changed, for no such row.
    const TherapyProgramme* ChooseMakerProgramme(int row);
    void ForgetMakerProgramme() { makerShown_.reset(); }
    const TherapyProgramme* MakerShown() const { return makerShown_ ? &*makerShown_ : nullptr; }
    // The advice buttons of a page: "针  灸", "汉  方", "按  摩" on the prescription page,
    // "营养素", "禁  忌", "药  膳", "花草茶", "按  摩" on the food page, none on the analysis
    // page.
    static int AdviceButtonCount(MeridianList list);
    // The text behind advice button `button` of a page for the maker's programme on
    // display; none without one or for a button the page lacks.
    std::optional<std::string> MakerAdvice(MeridianList list, int button) const;
    // What custom key k of the user's programme in row `index` starts; none when the key
    // is not offered.
    std::optional<programmes::CustomKeyLaunch> UserProgrammeKey(int index, int k) const;

    // Opens the knowledge base, when there is one; the explanation panels stay empty
    // without it (or after a failure, which the outcome holds).
    records::Outcome OpenKnowledge();
    bool HasKnowledge() const { return static_cast<bool>(knowledge_); }
    records::KnowledgeBase* Knowledge() const { return knowledge_.get(); }
    // The knowledge texts of the entries selected in the three meridian lists; empty
    // panels where nothing is selected or there is no knowledge base.
    records::Outcome SelectedKnowledge(const ListSelections& selections,
                                       KnowledgePanels& panels) const;
    // The picture of a user's programme (bytes of a picture file); empty when it has none.
    std::string UserProgrammePicture(std::int64_t mkey) const;

    bool HasSubject() const;
    // The record list and "载入分析记录" are offered with a subject that has stored rows.
    bool RecordListEnabled() const { return HasSubject() && !rows_.empty(); }
    const std::vector<records::MeasurementRow>& Rows() const { return rows_; }
    // Row of the record on display in Rows(), -1 when it is not among them (unsaved).
    int ShownRow() const { return shownRow_; }

    enum class Choice {
        kLoaded,      // the row is now on display, analysed anew
        kUnfinished,  // the row is incomplete: the previous record stays on display
        kUnchanged,   // the row already on display, or no such row
    };
    // Moving to another row of the record list: a changed treatment record is written
    // first; a database error is thrown and the previous record stays on display.
    Choice ChooseRecord(int row);

    const std::string& TreatmentRecord() const { return treatment_; }
    bool TreatmentChanged() const { return treatmentChanged_; }
    // Any edit of the treatment record.
    void EditTreatmentRecord(std::string text);
    // "贴上": an empty line and the selected text appended (an edit as well).
    void PasteIntoTreatmentRecord(std::string_view selected);
    // Writes a changed treatment record: into the current measurement's notes when the
    // record on display is the current measurement (same MKEY, or MKEY 0), and into the
    // stored row's MEMO1 when it has one. The changed flag is cleared once written; a
    // database error is thrown with the flag still set, so nothing typed is lost.
    void SaveTreatmentRecord();
    // Closing the window: the treatment record is saved as above.
    void Close() { SaveTreatmentRecord(); }

private:
    void Analyse();
    void ReadProgrammes();

    AnalysisSessionParts parts_;
    std::vector<TherapyProgramme> userProgrammes_;
    std::vector<TherapyProgramme> makerProgrammes_;
    std::vector<TherapyProgramme> userMatches_;
    std::vector<TherapyProgramme> makerMatches_;
    SubjectData subject_;
    MeasurementRecord shown_;
    EnergyIndices indices_;
    std::vector<ListEntry> analysis_;
    std::vector<ListEntry> food_;
    std::vector<ListEntry> prescriptions_;
    std::vector<records::MeasurementRow> rows_;
    int shownRow_ = -1;
    std::string treatment_;
    bool treatmentChanged_ = false;
    std::optional<TherapyProgramme> makerShown_;
    std::unique_ptr<records::KnowledgeBase> knowledge_;
};

// "贴上": the treatment text with an empty line and the selection added as new lines.
std::string AppendPastedText(std::string_view treatment, std::string_view selected);

// Opening: the first analysis entry, and the first food and prescription entries when
// those lists have any.
ListSelections InitialSelections(const AnalysisSession& session);
// Choosing entry `index` of a list. An assessment entry of the analysis list selects
// nothing else. A meridian entry selects the same meridian in the other two lists, or
// nothing in a list that does not hold it (the prescription list holds fewer meridians,
// so the same position there could name another meridian).
ListSelections SelectionsAfterChoosing(const AnalysisSession& session, ListSelections current,
                                       MeridianList list, int index);

}  // namespace olva
