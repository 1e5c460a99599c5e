/*
 * Shows the balance table: a captioned, read-only grid of kBalanceTableRows rows by three columns
 * (left, right, combined), whose items are made once in the constructor and only rewritten by
 * Show. Show relabels the rows from the display order, takes each cell's text, colour and weight
 * from BalanceTableCell, and bolds the last row's header.
 */
#include "analysis/ui/balancetablepanel.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

#include "display/analysisdisplay.h"
#include "analysis/ui/qtcolour.h"
#include "model/meridiantable.h"

namespace olva {

BalanceTablePanel::BalanceTablePanel(QWidget* parent) : QWidget(parent) {
    auto* caption = new QLabel("能量组成平衡指标 E.C.I.", this);
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);

    table_ = new QTableWidget(kBalanceTableRows, 3, this);
    table_->setHorizontalHeaderLabels({"左 侧", "右 侧", "合 并"});
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionMode(QAbstractItemView::NoSelection);
    table_->setFocusPolicy(Qt::NoFocus);
    table_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table_->verticalHeader()->setDefaultSectionSize(19);
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table_->verticalHeader()->setFixedWidth(56);
    table_->verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    table_->horizontalHeader()->setFixedHeight(21);
    table_->horizontalHeader()->setHighlightSections(false);
    for (int c = 0; c < 3; ++c) table_->setColumnWidth(c, 64);
    // The size is the sum of the fixed parts: 56 + 3 × 64 = 248 wide and 21 + rows × 19 high, each
    // plus both frame edges, so the scroll bars (already off) are never needed and the table does
    // not stretch.
    table_->setFixedSize(56 + 3 * 64 + 2 * table_->frameWidth(),
                         21 + kBalanceTableRows * 19 + 2 * table_->frameWidth());
    // Every item is created up front so Show can fetch it with item() and write to it directly.
    for (int r = 0; r < kBalanceTableRows; ++r) {
        for (int c = 0; c < 3; ++c) {
            auto* item = new QTableWidgetItem;
            item->setTextAlignment(Qt::AlignCenter);
            table_->setItem(r, c, item);
        }
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(caption);
    layout->addWidget(table_);
}

void BalanceTablePanel::Show(const EnergyIndices& indices, const DisplayOrder& order) {
    QStringList rows;
    // Row labels follow the display order, order[0] to order[kMeridianCount - 1], with "平均" after
    // them as the label of the means row.
    for (int r = 1; r <= kMeridianCount; ++r) rows << Q(Meridian(order[r - 1]).shortName);
    rows << "平均";
    table_->setVerticalHeaderLabels(rows);
    // r is 1-based as BalanceTableCell takes it, while the table's own row is r - 1.
    for (int r = 1; r <= kBalanceTableRows; ++r) {
        for (int c = 0; c < 3; ++c) {
            const TableCell cell = BalanceTableCell(indices, order, r, c);
            QTableWidgetItem* item = table_->item(r - 1, c);
            item->setText(Q(cell.text));
            item->setForeground(ToQColor(cell.colour));
            QFont font = item->font();
            font.setBold(cell.bold);
            item->setFont(font);
        }
    }
    // The header item is looked up rather than assumed, since it only exists once labels are set;
    // the last row is the means row and its label is made bold.
    if (QTableWidgetItem* last = table_->verticalHeaderItem(kBalanceTableRows - 1)) {
        QFont font = last->font();
        font.setBold(true);
        last->setFont(font);
    }
}

}  // namespace olva
