#pragma once
// "比对分析资料异动": choosing the records of the multiple comparison. The subject list
// and the current subject's measurements on one side, the chosen records (at most six)
// in a grid, and the buttons to add and remove.

#include <QDialog>

#include "compare/comparesessions.h"
#include "compare/ui/comparecontext.h"

class QPushButton;
class QTableWidget;

namespace olva::compare {

class CompareLists;

class CompareSelectWindow : public QDialog, private CompareSelectView {
    Q_OBJECT
public:
    CompareSelectWindow(CompareContext& context, CompareSelection& selection,
                        QWidget* parent = nullptr);

    CompareLists* Lists() const { return lists_; }
    QTableWidget* ChosenGrid() const { return grid_; }
    QPushButton* AddButton() const { return add_; }
    QPushButton* RemoveButton() const { return remove_; }
    const CompareSelectSession& Session() const { return session_; }

    void Add();
    void Remove();
    void ChosenRowClicked(int row);  // 1 ... 6

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // CompareSelectView
    void SetButtons(bool add, bool remove) override;
    void ShowChosen(const CompareSelection& selection, int selectedRow) override;
    void MarkChosenRow(int selectedRow) override;

    void ShowGridFocus(bool focused);

    CompareContext& context_;
    CompareSelectSession session_;
    CompareLists* lists_;
    QTableWidget* grid_;
    QPushButton* add_;
    QPushButton* remove_;
};

}  // namespace olva::compare
