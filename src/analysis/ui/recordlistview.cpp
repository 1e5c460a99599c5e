#include "analysis/ui/recordlistview.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

#include "analysis/ui/qtcolour.h"

namespace olva {

RecordListView::RecordListView(QWidget* parent) : QWidget(parent) {
    auto* caption = new QLabel("检测记录", this);
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    unfinished_ = new QLabel("Unfinished", this);
    unfinished_->setStyleSheet("color: rgb(255,0,0); font-weight: bold;");
    unfinished_->hide();

    table_ = new QTableWidget(0, 3, this);
    table_->setHorizontalHeaderLabels({"No", "检测日期", "时间"});
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->verticalHeader()->hide();
    table_->verticalHeader()->setDefaultSectionSize(20);
    table_->horizontalHeader()->setHighlightSections(false);
    table_->horizontalHeader()->setSectionsClickable(false);
    table_->setColumnWidth(0, 44);
    table_->setColumnWidth(1, 104);
    table_->horizontalHeader()->setStretchLastSection(true);
    QPalette palette = table_->palette();
    palette.setColor(QPalette::Highlight, QColor(214, 228, 248));
    palette.setColor(QPalette::HighlightedText, QColor(0, 0, 255));
    table_->setPalette(palette);

    auto* top = new QHBoxLayout;
    top->addWidget(caption);
    top->addStretch(1);
    top->addWidget(unfinished_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addLayout(top);
    layout->addWidget(table_, 1);

    connect(table_, &QTableWidget::currentCellChanged, this,
            [this](int row, int, int previous, int) {
                if (!quiet_ && row >= 0 && row != previous) emit rowChosen(row);
            });
}

void RecordListView::SetEntries(const std::vector<RecordListEntry>& entries) {
    quiet_ = true;
    table_->clearContents();
    table_->setRowCount(static_cast<int>(entries.size()));
    for (int r = 0; r < static_cast<int>(entries.size()); ++r) {
        const RecordListEntry& e = entries[r];
        const QString texts[3] = {Q(e.number), Q(e.date), Q(e.time)};
        for (int c = 0; c < 3; ++c) {
            auto* item = new QTableWidgetItem(texts[c]);
            item->setTextAlignment(Qt::AlignCenter);
            table_->setItem(r, c, item);
        }
    }
    quiet_ = false;
}

void RecordListView::ShowSelection(int row, bool unfinished) {
    quiet_ = true;
    if (row < 0 || row >= table_->rowCount()) {
        table_->clearSelection();
        table_->setCurrentCell(-1, -1);
    } else {
        table_->setCurrentCell(row, 0,
                               QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    QPalette palette = table_->palette();
    palette.setColor(QPalette::HighlightedText, unfinished ? QColor(255, 0, 0) : QColor(0, 0, 255));
    table_->setPalette(palette);
    unfinished_->setVisible(unfinished);
    quiet_ = false;
}

int RecordListView::SelectedRow() const {
    const QList<QTableWidgetSelectionRange> ranges = table_->selectedRanges();
    return ranges.isEmpty() ? -1 : ranges.first().topRow();
}

bool RecordListView::UnfinishedShown() const { return !unfinished_->isHidden(); }

}  // namespace olva
