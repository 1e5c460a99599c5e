#pragma once
// A subject list as the windows show it: the grid over the query, sorted by header
// clicks, with the search box, search button, status icon, sample-date label and count
// label beside it.

#include <QWidget>
#include <exception>
#include <functional>

#include "records/subjectlist.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace olva::records {

class SubjectTableModel;

enum class SearchIcon { kUnavailable, kReady, kFound, kNotFound };

class SubjectListPanel : public QWidget {
    Q_OBJECT
public:
    SubjectListPanel(SubjectList& list, std::function<double()> now, QWidget* parent = nullptr);

    // Runs the query in the shared order; the first row becomes current. False after an
    // error of the engine, which went to the error handler; the list stays as it was.
    bool Open();
    // Shows the list's current row as the grid's current row (no signal).
    void ShowCurrent();
    // After a row was written: reads the shown rows again (false after an error, as Open).
    bool Refresh();
    // Where errors of the engine in Open, Refresh and a header click go (the window's
    // message); without one they are not shown.
    void SetErrorHandler(std::function<void(const std::exception&)> handler) {
        errorHandler_ = std::move(handler);
    }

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

}  // namespace olva::records
