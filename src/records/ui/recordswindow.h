#pragma once
// Browsing subjects and their stored measurements: loading one back as the current
// measurement, adding, changing and deleting subjects, deleting measurements, with a
// values panel and a notes panel.

#include <QDialog>
#include <exception>
#include <vector>

#include "records/subjectlist.h"
#include "records/ui/recordscontext.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class QWidget;

namespace olva::records {

class MeasurementTableModel;
class SubjectListPanel;
class ValuesPanel;

enum class RecordsOpener { kMainWindow, kMeasuringWindow };

class RecordsWindow : public QDialog {
    Q_OBJECT
public:
    RecordsWindow(RecordsContext& context, RecordsOpener opener, QWidget* parent = nullptr);

    // True when a measurement was loaded as the current measurement.
    bool Loaded() const { return loaded_; }
    // False when the subject list could not be read (the message was shown): the window
    // is then not shown at all.
    bool Opened() const { return opened_; }

    SubjectListPanel* Subjects() const { return panel_; }
    QTableView* Measurements() const { return measurements_; }
    MeasurementTableModel* MeasurementModel() const { return measurementModel_; }
    ValuesPanel* Values() const { return values_; }
    QWidget* NotesPanel() const { return notes_; }
    QPlainTextEdit* SubjectMemo() const { return subjectMemo_; }
    QPlainTextEdit* MeasurementMemo() const { return measurementMemo_; }
    QLabel* CountLabel() const;
    enum Button {
        kLoad,
        kAddSubject,
        kEditSubject,
        kDeleteSubject,
        kAddMeasurement,
        kModifyMeasurement,
        kDeleteMeasurement,
        kValues,
        kMemo,
        kLeave,
        kButtonCount
    };
    QPushButton* ButtonAt(Button b) const { return buttons_[b]; }
    bool MeasurementsFocusedLast() const { return measurementsFocused_; }

    void LoadSelected(bool askFirst);
    void DeleteSubject();
    void DeleteMeasurement();
    void EditSubject(bool add);
    void ManualEntry(int mode);
    void SubjectListFocused();
    void MeasurementListFocused();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ListMeasurementsOfCurrent();
    void RefreshValues();
    void RefreshCount();
    void ToggleValues();
    void ToggleNotes();
    int CurrentMeasurementRow() const;
    void ReportError(const std::exception& e);

    RecordsContext& context_;
    RecordsOpener opener_;
    SubjectList list_;
    SubjectListPanel* panel_;
    QTableView* measurements_;
    MeasurementTableModel* measurementModel_;
    ValuesPanel* values_;
    QWidget* notes_;
    QPlainTextEdit* subjectMemo_;
    QPlainTextEdit* measurementMemo_;
    std::vector<QPushButton*> buttons_;
    bool measurementsFocused_ = false;
    bool loadConfirmed_ = false;
    bool loaded_ = false;
    bool opened_ = true;
};

}  // namespace olva::records
