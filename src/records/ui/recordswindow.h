#pragma once
// Browsing subjects and their stored measurements: loading one back as the current
// measurement, adding, changing and deleting subjects, deleting measurements, with a
// values panel and a notes panel. A thin view over RecordsSession.

#include <QDialog>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "records/recordscontext.h"
#include "records/recordssession.h"
#include "records/ui/measurementlistwidget.h"

class QLabel;
class QPlainTextEdit;
class QScrollArea;
class QPushButton;
class QTableView;
class QWidget;

namespace olva::records {

class MeasurementListWidget;
class MeasurementTableModel;
class SubjectListWidget;
class ValuesPanel;

enum class RecordsOpener { kMainWindow, kMeasuringWindow };

class RecordsWindow : public QDialog, private RecordsView {
    Q_OBJECT
public:
    RecordsWindow(RecordsContext& context, RecordsOpener opener, QWidget* parent = nullptr);

    // True when a measurement was loaded as the current measurement.
    bool Loaded() const { return session_.Loaded(); }
    // False when the subject list could not be read (the message was shown): the window
    // is then not shown at all.
    bool Opened() const { return opened_; }

    SubjectListWidget* Subjects() const { return panel_; }
    MeasurementListWidget* Measurements() const { return measurements_; }
    MeasurementTableModel* MeasurementModel() const;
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
        kHistory,
        kExportCsv,
        kLeave,
        kButtonCount
    };
    QPushButton* ButtonAt(Button b) const { return buttons_[b]; }
    bool MeasurementsFocusedLast() const { return session_.MeasurementsFocused(); }
    RecordsSession& Session() { return session_; }

    void LoadSelected(bool askFirst);
    void DeleteSubject();
    void DeleteMeasurement();
    void EditSubject(bool add);
    void ManualEntry(int mode);
    void SubjectListFocused();
    void MeasurementListFocused();
    void OpenHistory();
    void ExportCsv();

    // Which measurements "导出CSV" writes: those of the subject on display, or of all.
    enum class CsvScope { kSubject, kAll };
    // "导出CSV" asks these instead of its choice and its save dialog: the scope (given
    // whether a subject is on display, and its caption), and the file (given the suggested
    // path). None, or an empty file, cancels.
    void SetCsvScopeChooser(std::function<std::optional<CsvScope>(const QString& subject)> c) {
        csvScopeChooser_ = std::move(c);
    }
    void SetCsvFileChooser(std::function<QString(const QString& suggested)> chooser) {
        csvFileChooser_ = std::move(chooser);
    }

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // RecordsView
    void ShowSubjectList(SubjectListChange change) override;
    void ShowMeasurementList(const std::vector<MeasurementRow>& rows, double subjectBirth,
                             int current) override;
    void ShowCount(const std::string& text) override;
    void ShowDetails(const std::string& subjectMemo, const MeasurementRow* measurement) override;
    void SetButtons(const RecordsButtons& buttons) override;
    void ShowFocusedList(bool measurements) override;
    void FocusList(bool measurements) override;
    void Close() override { accept(); }

    void RefreshValues();
    void ShowSubjectActions();
    std::optional<CsvScope> AskCsvScope(const QString& subject);
    QString AskCsvFile(const QString& suggested);
    void ToggleValues();
    void ToggleNotes();
    void ShowPanels(bool values, bool notes);
    int WidestPanelsWidth();

    RecordsContext& context_;
    RecordsSession session_;
    bool opened_ = true;
    SubjectListWidget* panel_;
    MeasurementListWidget* measurements_;
    ValuesPanel* values_;
    QWidget* notes_;
    // The values and notes panels, scrolled sideways on a small screen.
    QScrollArea* bottomArea_ = nullptr;
    QPlainTextEdit* subjectMemo_;
    QPlainTextEdit* measurementMemo_;
    std::vector<QPushButton*> buttons_;
    std::function<std::optional<CsvScope>(const QString&)> csvScopeChooser_;
    std::function<QString(const QString&)> csvFileChooser_;
    bool activatedBefore_ = false;
};

}  // namespace olva::records
