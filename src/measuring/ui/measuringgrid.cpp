#include "measuring/ui/measuringgrid.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "measuring/measuringrules.h"
#include "measuring/ui/readingspanel.h"
#include "model/gridcell.h"
#include "model/meridiantable.h"
#include "widgets/meridiangrid.h"

namespace olva::measuring {
namespace {

// The tint of a doubtful point's cell: light enough for the red of a low score on it.
const QColor kDoubtfulTint(255, 222, 200);
// Narrow enough that the window fits a 1024 x 768 screen; "199.5" still fits a cell.
constexpr MeridianGridSize kGridSize{64, 62, 30};

}  // namespace

MeasuringGrid::MeasuringGrid(const MeridianModel& meridians, QWidget* parent)
    : QWidget(parent), meridians_(meridians) {
    caption_ = new QLabel(this);
    QFont captionFont = caption_->font();
    captionFont.setPointSize(captionFont.pointSize() + 2);
    captionFont.setBold(true);
    caption_->setFont(captionFont);
    caption_->setStyleSheet(QStringLiteral("QLabel { color: #000080; }"));
    subtitle_ = new QLabel(this);
    subtitle_->setStyleSheet(QStringLiteral("QLabel { color: #606060; font-style: italic; }"));

    table_ = new QTableWidget(this);
    table_->setFocusPolicy(Qt::StrongFocus);
    QFont cellFont = table_->font();
    cellFont.setPointSize(cellFont.pointSize() + 2);
    cellFont.setBold(true);
    SetUpMeridianGrid(*table_, meridians_.Order(), kGridSize, cellFont);
    connect(table_, &QTableWidget::cellClicked, this,
            [this](int row, int column) {
                if (clickable_) emit Clicked(row + 1, column + 1);
            });

    QHBoxLayout* limbs = LimbBand(*table_, kGridSize, this);
    auto* titles = new QHBoxLayout;
    titles->addWidget(caption_);
    titles->addSpacing(12);
    titles->addWidget(subtitle_);
    titles->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addLayout(titles);
    layout->addLayout(limbs);
    layout->addWidget(table_);
    Refresh(GridMode::kValues, MeasurementRecord{});
}

void MeasuringGrid::Refresh(GridMode mode, const MeasurementRecord& record) {
    mode_ = mode;
    const bool values = mode == GridMode::kValues;
    caption_->setText(values ? QStringLiteral("经络能量测定值") : QStringLiteral("测量检定值"));
    subtitle_->setText(values ? QStringLiteral("Meridian Energy Values")
                              : QStringLiteral("Data Quality Score"));
    for (int k = 1; k <= kPointCount; ++k) {
        const GridCell cell = CellOfPosition(k);
        QTableWidgetItem* item = table_->item(cell.row - 1, cell.column - 1);
        const auto p = static_cast<std::size_t>(meridians_.Position(k).point - 1);
        QString text;
        QColor colour(Qt::black);
        if (values) {
            text = QString::fromStdString(GridValueText(record.ME[p]));
        } else if (record.ME[p] != 0) {
            text = QString::fromStdString(GridQualityText(record.Quality[p]));
            colour = ToQColor(GridQualityColour(record.Quality[p]));
        }
        item->setText(text.trimmed());
        item->setForeground(colour);
    }
}

void MeasuringGrid::MarkPosition(int position) {
    if (position < 1) {
        table_->clearSelection();
        table_->setCurrentItem(nullptr);
        return;
    }
    const GridCell cell = CellOfPosition(position);
    table_->setCurrentCell(cell.row - 1, cell.column - 1);
}

void MeasuringGrid::MarkDoubtful(const std::vector<int>& positions) {
    doubtful_ = positions;
    for (int k = 1; k <= kPointCount; ++k) {
        const GridCell cell = CellOfPosition(k);
        QTableWidgetItem* item = table_->item(cell.row - 1, cell.column - 1);
        const bool marked = Doubtful(k);
        item->setBackground(marked ? QBrush(kDoubtfulTint) : QBrush());
        item->setToolTip(marked ? QStringLiteral("品质偏低，可按 [重测] 重新测量") : QString());
    }
}

bool MeasuringGrid::Doubtful(int position) const {
    return std::find(doubtful_.begin(), doubtful_.end(), position) != doubtful_.end();
}

void MeasuringGrid::SetClickable(bool clickable) {
    // An idle grid stays readable: it only stops taking clicks and showing a selection.
    clickable_ = clickable;
    table_->setSelectionMode(clickable ? QAbstractItemView::SingleSelection
                                       : QAbstractItemView::NoSelection);
    if (clickable) {
        table_->setFocus();
    } else {
        MarkPosition(0);
    }
}

QString MeasuringGrid::CellText(int position) const {
    const GridCell cell = CellOfPosition(position);
    return table_->item(cell.row - 1, cell.column - 1)->text();
}

QColor MeasuringGrid::CellColour(int position) const {
    const GridCell cell = CellOfPosition(position);
    return table_->item(cell.row - 1, cell.column - 1)->foreground().color();
}

}  // namespace olva::measuring
