#pragma once
// The record list "检测记录" (No, 检测日期, 时间) with its "Unfinished" mark. The window
// has two copies: on the first page and over the chart panel.

#include <QWidget>
#include <vector>

#include "analysis/session/recordlist.h"

class QLabel;
class QTableWidget;

namespace olva {

class RecordListView : public QWidget {
    Q_OBJECT
public:
    explicit RecordListView(QWidget* parent = nullptr);

    void SetEntries(const std::vector<RecordListEntry>& entries);
    // Selects the row without signalling (-1: none). unfinished marks the selection red
    // with "Unfinished" shown; otherwise it is blue and the mark hidden.
    void ShowSelection(int row, bool unfinished);

    int SelectedRow() const;
    bool UnfinishedShown() const;
    QTableWidget* Table() const { return table_; }
    QLabel* UnfinishedLabel() const { return unfinished_; }

signals:
    // The user moved to a row.
    void rowChosen(int row);

private:
    QTableWidget* table_;
    QLabel* unfinished_;
    bool quiet_ = false;
};

}  // namespace olva
