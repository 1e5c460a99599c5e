#include "analysis/ui/valuetablepanel.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include "analysis/ui/qtcolour.h"
#include "model/meridiantable.h"

namespace olva {
namespace {

constexpr int kGroupRow = 0;  // "手部" / "足部"
constexpr int kNameRow = 1;
constexpr int kLeftRow = 2;
constexpr int kRightRow = 3;

QTableWidgetItem* Cell(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignCenter);
    return item;
}

}  // namespace

ValueTablePanel::ValueTablePanel(QWidget* parent) : QWidget(parent) {
    title_ = new QLabel(this);
    QFont bold = title_->font();
    bold.setBold(true);
    title_->setFont(bold);
    subtitle_ = new QLabel(this);
    subtitle_->setStyleSheet("color: rgb(0,0,128);");
    toggle_ = new QPushButton("测量检定值", this);
    toggle_->setCheckable(true);
    toggle_->setAutoDefault(false);
    toggle_->setToolTip("切换经络能量测定值与测量检定值");

    table_ = new QTableWidget(4, 13, this);
    table_->horizontalHeader()->hide();
    table_->verticalHeader()->hide();
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionMode(QAbstractItemView::NoSelection);
    table_->setFocusPolicy(Qt::NoFocus);
    table_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table_->setColumnWidth(0, 62);
    for (int c = 1; c <= 12; ++c) table_->setColumnWidth(c, 58);
    for (int r = 0; r < 4; ++r) table_->setRowHeight(r, 26);
    table_->setFixedSize(62 + 12 * 58 + 2 * table_->frameWidth(),
                         4 * 26 + 2 * table_->frameWidth());
    table_->setSpan(kGroupRow, 1, 1, 6);
    table_->setSpan(kGroupRow, 7, 1, 6);
    table_->setItem(kGroupRow, 0, Cell(QString()));
    table_->setItem(kGroupRow, 1, Cell(Q(DisplayRowLabel(1))));
    table_->setItem(kGroupRow, 7, Cell(Q(DisplayRowLabel(7))));
    table_->setItem(kNameRow, 0, Cell(QString()));
    table_->setItem(kLeftRow, 0, Cell("左  侧"));
    table_->setItem(kRightRow, 0, Cell("右  侧"));
    const QColor headerBack(236, 236, 236);
    for (int c = 0; c < 13; ++c) {
        for (int r : {kGroupRow, kNameRow}) {
            if (!table_->item(r, c)) table_->setItem(r, c, Cell(QString()));
            table_->item(r, c)->setBackground(headerBack);
        }
    }
    for (int r : {kLeftRow, kRightRow}) table_->item(r, 0)->setBackground(headerBack);

    average_ = new QLabel(this);
    date_ = new QLabel(this);
    time_ = new QLabel(this);
    age_ = new QLabel(this);
    for (QLabel* value : {average_, date_, time_, age_}) {
        value->setStyleSheet("color: rgb(0,0,255);");
        value->setMinimumWidth(60);
    }

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setHorizontalSpacing(8);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(12);
    titleRow->addWidget(title_);
    titleRow->addWidget(subtitle_);
    titleRow->addStretch(1);
    titleRow->addWidget(toggle_);
    layout->addLayout(titleRow, 0, 0, 1, 8);
    layout->addWidget(table_, 1, 0, 1, 8);
    layout->addWidget(new QLabel("Avg:", this), 2, 0);
    layout->addWidget(average_, 2, 1);
    layout->addWidget(new QLabel("测量日期:", this), 2, 2);
    layout->addWidget(date_, 2, 3);
    layout->addWidget(new QLabel("测量时间:", this), 2, 4);
    layout->addWidget(time_, 2, 5);
    layout->addWidget(new QLabel("测量年龄:", this), 2, 6);
    layout->addWidget(age_, 2, 7);
    layout->setColumnStretch(7, 1);

    connect(toggle_, &QPushButton::toggled, this, [this](bool quality) {
        SetMode(quality ? ValueTableMode::kQuality : ValueTableMode::kValues);
    });
    SetMode(ValueTableMode::kValues);
}

int ValueTablePanel::ColumnOf(int k) const { return (k - 1) % 6 + (k <= 12 ? 1 : 7); }

void ValueTablePanel::Show(const MeasurementRecord& record, const EnergyIndices& indices,
                           const DisplayPositions& positions, const MeasuringTimeTexts& time) {
    record_ = record;
    indices_ = indices;
    positions_ = positions;
    for (int r = 1; r <= 12; ++r) {
        const int m = positions[r <= 6 ? r - 1 : r + 5].meridian;
        table_->item(kNameRow, r)->setText(Q(Meridian(m).shortName));
    }
    date_->setText(Q(time.date));
    time_->setText(Q(time.time));
    age_->setText(Q(time.age));
    SetMode(ValueTableMode::kValues);
}

void ValueTablePanel::SetMode(ValueTableMode mode) {
    mode_ = mode;
    {
        const QSignalBlocker block(toggle_);
        toggle_->setChecked(mode == ValueTableMode::kQuality);
    }
    title_->setText(Q(ValueTableTitle(mode)));
    subtitle_->setText(Q(ValueTableSubtitle(mode)));
    Fill();
}

void ValueTablePanel::Fill() {
    if (positions_[0].point == 0) return;  // nothing shown yet
    for (int k = 1; k <= kPointCount; ++k) {
        const TableCell cell = ValueTableCell(record_, indices_, positions_, k, mode_);
        QTableWidgetItem* item = table_->item(RowOf(k), ColumnOf(k));
        if (!item) {
            item = Cell(QString());
            table_->setItem(RowOf(k), ColumnOf(k), item);
        }
        item->setText(Q(cell.text));
        item->setForeground(ToQColor(cell.colour));
    }
    average_->setText(Q(ValueTableAverage(indices_, mode_)));
}

}  // namespace olva
