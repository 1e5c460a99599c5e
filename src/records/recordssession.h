#pragma once
// The rules of the records window and of the save window, without a window toolkit: the
// subject list with its search and sort, the current subject's measurements, which row
// stands after a delete, the latest-measurement date kept after each change, which
// buttons work while which list has the focus, loading and storing. A database error ends
// the action with the message window and leaves the lists as they were read.
//
// The windows are thin views over these (records/ui/recordswindow.h,
// savemeasurementwindow.h); another window that shows subjects and measurements (the
// comparison and history windows) uses a SubjectList and MeasurementRows the same way and
// embeds the same list widgets.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "records/recordscontext.h"
#include "records/recordsview.h"
#include "records/subjectlist.h"

namespace olva::records {

class RecordsSession {
public:
    // askBeforeLoad: a double click loads only after "确定要加载这一笔记录吗？" was
    // answered yes once (the records window opened from the main window).
    RecordsSession(RecordsContext& context, RecordsView& view, bool askBeforeLoad);
    RecordsSession(const RecordsSession&) = delete;
    RecordsSession& operator=(const RecordsSession&) = delete;

    // Runs the list's query and stands on the current subject's number (or the first row
    // whose number begins with it); every focus-dependent button waits for a list's focus.
    // False after an error of the engine (the message was shown): the window then does not
    // open.
    bool Open();

    SubjectList& Subjects() { return list_; }
    const std::vector<MeasurementRow>& Measurements() const { return rows_; }
    // -1 when the subject has no measurement.
    int CurrentMeasurementRow() const { return current_; }
    const MeasurementRow* CurrentMeasurement() const;
    bool MeasurementsFocused() const { return measurementsFocused_; }
    bool Loaded() const { return loaded_; }
    RecordsButtons Buttons() const { return buttons_; }

    // The user moved in the subject list (a click, a search or a sort).
    void SubjectMoved();
    void MeasurementMoved(int row);
    // The window became active again. On a database shared through a server the lists are
    // read again, so that what other workstations added or changed shows; the current
    // subject and measurement stay current where they still exist. Nothing for a file.
    void Reactivated();
    void SubjectListFocused();
    void MeasurementListFocused();

    // Makes the current row the current measurement and closes; asks first when told to.
    void Load(bool askFirst);
    // A double click in the measurement list.
    void LoadOnDoubleClick() { Load(askBeforeLoad_ && !loadConfirmed_); }
    // Deletes the current subject with all its measurements after asking; the next row
    // (else the one before) becomes current.
    void DeleteSubject();
    // Deletes the current measurement after asking; the subject's latest date follows.
    void DeleteMeasurement();
    // After the subject editor stored a subject under that number: the list runs again
    // and stands on it.
    void SubjectSaved(const std::string& number);

    // What the manual entry window opens with for mode 1 (modify the current measurement)
    // or 2 (add one to the current subject); none when there is nothing to open.
    struct ManualEntryTarget {
        int mode;
        SubjectRecord subject;
        std::int64_t mkey;
    };
    std::optional<ManualEntryTarget> ManualEntryFor(int mode);
    // After the manual entry window closed: the subject stays current, its list and its
    // latest-measurement date are read again.
    void ManualEntryClosed(std::int64_t subjectKey);

    // The subject on display (the subject list's current row); null when there is none.
    const SubjectRecord* SubjectOnDisplay();
    // "趋势分析" works with a subject on display and a history to open.
    bool HistoryAvailable();
    // "趋势分析": the course over visits of the subject on display. A visit opened from it
    // becomes the current measurement, with the subject as stored now, and is shown; the
    // window counts as having loaded one, but stays open. A visit that cannot be read is
    // told with the message window and changes nothing.
    void OpenHistory();

    // "导出CSV" works whenever the export is there, even on an empty database (the file
    // then holds the header row only).
    bool CsvExportAvailable() const { return static_cast<bool>(context_.writeMeasurementsCsv); }
    // The name the save dialog suggests: the subject's number and name, or all subjects,
    // with today's date, without characters a file name cannot hold.
    std::string DefaultCsvName(bool allSubjects);
    // Writes the measurements of the subject on display, or of all subjects, into the
    // file. The text goes under a temporary name beside it and replaces the file only once
    // complete, so a failure leaves a file that was there as it was. A failure ends with
    // the message window; success tells how many measurements were written. Returns that
    // number, none on failure.
    std::optional<int> ExportCsv(bool allSubjects, const std::filesystem::path& file);

private:
    // Lists the current subject's measurements and marks the first row, or the row of
    // keepMkey when it is among them.
    void ListMeasurementsOfCurrent(std::int64_t keepMkey = 0);
    void ShowCurrentMeasurement();
    void ShowCount();
    void ReportError(const store::DatabaseError& e);
    // Makes the visit of the subject with that row key the current measurement; false
    // when it could not be read.
    bool LoadVisit(std::int64_t subjectKey, std::int64_t mkey);

    RecordsContext& context_;
    RecordsView& view_;
    bool askBeforeLoad_;
    SubjectList list_;
    std::vector<MeasurementRow> rows_;
    int current_ = -1;
    RecordsButtons buttons_;
    bool measurementsFocused_ = false;
    bool loadConfirmed_ = false;
    bool loaded_ = false;
};

class SaveMeasurementSession {
public:
    SaveMeasurementSession(RecordsContext& context, SaveMeasurementView& view);
    SaveMeasurementSession(const SaveMeasurementSession&) = delete;
    SaveMeasurementSession& operator=(const SaveMeasurementSession&) = delete;

    // Runs the list's query; the current subject is chosen when it has a number in the
    // list, otherwise nothing is chosen and the search box has the focus. False after an
    // error of the engine (the message was shown): the window then does not open.
    bool Open();

    SubjectList& Subjects() { return list_; }
    bool HasChosen() const { return chosenKey_ != 0; }
    bool Stored() const { return stored_; }
    // The focus belongs in the search box (nothing was chosen on opening).
    bool SearchFirst() const { return searchFirst_; }

    // The user moved in the list: that subject is chosen.
    void SubjectMoved();
    void RowDoubleClicked();
    // Stores the current measurement under the chosen subject and closes.
    void StoreChosen();
    // The subject editor closed; `added` with the number it stored. An added subject is
    // chosen and the store is offered at once; otherwise the list goes back to the row
    // it stood on.
    void SubjectEditorClosed(bool added, const std::string& number, int rowBefore);

private:
    void Choose(const SubjectRecord* subject, bool enableStore);

    RecordsContext& context_;
    SaveMeasurementView& view_;
    SubjectList list_;
    std::int64_t chosenKey_ = 0;
    bool stored_ = false;
    bool searchFirst_ = false;
};

}  // namespace olva::records
