#pragma once
// A subject list as the windows show it: the grid over the query, sorted by header
// clicks, with the search box, search button, status icon, sample-date label and count
// label beside it.
//
// Embedding it in another window (the save, records, comparison and history windows):
//   SubjectList list(db, sort);               // core: query, order, search, current row
//   auto* subjects = new SubjectListWidget(list, now, this);
//   subjects->Open();                          // runs the query, shows the first row
//   connect(subjects, &SubjectListWidget::CurrentChanged, ...);  // read list.Current()
// A window whose rules live in a session lets the session run the query and calls
// Show(change) when the session's view is told the list changed. The shared sort state
// keeps every subject list of the run in the same order. Beside it, MeasurementListWidget
// shows the chosen subject's measurements.

#include <QWidget>
#include <exception>
#include <functional>

#include "records/recordsview.h"
#include "records/subjectlist.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace olva::records {

class SubjectTableModel;

enum class SearchIcon { kUnavailable, kReady, kFound, kNotFound };

class SubjectListWidget : public QWidget {
    Q_OBJECT
public:
    SubjectListWidget(SubjectList& list, std::function<double()> now, QWidget* parent = nullptr);

    // Runs the query in the shared order; the first row becomes current.
    void Open();
    // Shows the list after its query ran again, its rows changed or its current row moved.
    void Show(SubjectListChange change);
    // Shows the list's current row as the grid's current row (no signal).
    void ShowCurrent();
    // After a row was written: reads the shown rows again.
    void Refresh();

    SubjectList& List() { return list_; }
    QTableView* View() const { return view_; }
    QLineEdit* SearchBox() const { return box_; }
    QPushButton* SearchButton() const { return button_; }
    QLabel* SampleLabel() const { return sample_; }
    QLabel* CountLabel() const { return count_; }
    SearchIcon Icon() const { return icon_; }
    // Sorting as a header click does it.
    void ClickHeader(int column);
    // Searching as the button does it.
    void RunSearch();

    // Orange shades while this list has the focus, pale blue otherwise.
    void SetHeaderFocused(bool focused);
    // Where an error of the engine in a header click goes (the window's message).
    void SetErrorHandler(std::function<void(const std::exception&)> handler) {
        errorHandler_ = std::move(handler);
    }

signals:
    // The user moved to another row, or a search or sort moved there.
    void CurrentChanged();
    void RowDoubleClicked();
    void FocusEntered();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetIcon(SearchIcon icon);
    void UpdateSearchState();
    void TextEdited();

    SubjectList& list_;
    std::function<double()> now_;
    std::function<void(const std::exception&)> errorHandler_;
    SubjectTableModel* model_;
    QTableView* view_;
    QLineEdit* box_;
    QPushButton* button_;
    QLabel* iconLabel_;
    QLabel* sample_;
    QLabel* count_;
    SearchIcon icon_ = SearchIcon::kUnavailable;
    bool syncing_ = false;
};

// The header look of a record list: orange shades when its list has the focus.
QString ListHeaderStyle(bool focused);

// Keeps the row on display marked in a record list when the user clicks: a click below the
// rows or a control-click on the marked row would otherwise leave nothing marked. (A window
// may still clear the mark itself, as the save window does when no subject is chosen.)
void KeepCurrentRowMarked(QTableView* view);

}  // namespace olva::records
