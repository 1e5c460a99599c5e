#pragma once
// What the records and save windows show of their session. The windows implement these
// and only draw what they receive; tests record the calls.

#include <string>
#include <vector>

#include "records/measurementstore.h"
#include "records/subjectrecord.h"

namespace olva::records {

// How the subject list changed: its query ran again (order, rows and current row may all
// be new), stored rows changed (read them again), or only its current row moved.
enum class SubjectListChange { kReopened, kRowsChanged, kMoved };

// The records window's buttons that depend on which list has the focus; the two panel
// switches and "离  开" can always be used.
struct RecordsButtons {
    bool load = false;               // "载入资料"
    bool addSubject = false;         // "客户新增"
    bool editSubject = false;        // "客户修改"
    bool deleteSubject = false;      // "客户删除"
    bool addMeasurement = false;     // "资料新增"
    bool modifyMeasurement = false;  // "修改资料"
    bool deleteMeasurement = false;  // "删除资料"

    friend bool operator==(const RecordsButtons&, const RecordsButtons&) = default;
};

// Shared by the windows that show a subject list with a subject's measurements.
class RecordListsView {
public:
    virtual ~RecordListsView() = default;
    virtual void ShowSubjectList(SubjectListChange change) = 0;
    // The current subject's measurements, latest first; `current` is the row marked (-1
    // none). subjectBirth is the subject's DBirth (for the measuring age).
    virtual void ShowMeasurementList(const std::vector<MeasurementRow>& rows, double subjectBirth,
                                     int current) = 0;
    // The count label: subjects, and measurements of the current subject.
    virtual void ShowCount(const std::string& text) = 0;
};

class RecordsView : public RecordListsView {
public:
    // The subject's notes and the current measurement (null: none) for the values and
    // notes panels.
    virtual void ShowDetails(const std::string& subjectMemo, const MeasurementRow* measurement) = 0;
    virtual void SetButtons(const RecordsButtons& buttons) = 0;
    // The focused list's header is drawn in orange.
    virtual void ShowFocusedList(bool measurements) = 0;
    // Moves the keyboard focus into a list.
    virtual void FocusList(bool measurements) = 0;
    // A measurement was loaded: the window closes.
    virtual void Close() = 0;
};

class SaveMeasurementView {
public:
    virtual ~SaveMeasurementView() = default;
    virtual void ShowSubjectList(SubjectListChange change) = 0;
    // Nothing marked in the list (no subject is chosen).
    virtual void ClearListMark() = 0;
    virtual void ShowCount(const std::string& text) = 0;
    // The chosen subject (null: none; the sex shown is then `sexWithout`).
    virtual void ShowChosen(const SubjectRecord* subject, bool sexWithout) = 0;
    virtual void SetStoreEnabled(bool enabled) = 0;
    // Moves the keyboard focus: into the search box, or into the list.
    virtual void FocusSearch(bool search) = 0;
    // The measurement was stored: the window closes.
    virtual void Close() = 0;
};

}  // namespace olva::records
