#include "measuring/ui/measuringgrid.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

#include "measuring/measuringrules.h"
#include "measuring/ui/readingspanel.h"
#include "model/meridiantable.h"
#include "records/manualentry.h"

namespace olva::measuring {
namespace {

constexpr int kRowHeaderWidth = 64;
constexpr int kColumnWidth = 66;

QLabel* LimbLabel(const char* text, QWidget* parent) {
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setAlignment(Qt::AlignCenter);
    label->setFixedWidth(kColumnWidth * 6);
    label->setStyleSheet(QStringLiteral(
        "QLabel { background: #dfe6f2; border: 1px solid #9aa8c0; font-weight: bold; }"));
    return label;
}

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

    table_ = new QTableWidget(2, 12, this);
    QStringList headers;
    for (int r = 1; r <= 12; ++r) {
        const std::string_view name = Meridian(meridians_.RowMeridian(r)).shortName;
        headers << QString::fromUtf8(name.data(), static_cast<int>(name.size()));
    }
    table_->setHorizontalHeaderLabels(headers);
    table_->setVerticalHeaderLabels({QStringLiteral("左  侧"), QStringLiteral("右  侧")});
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setFocusPolicy(Qt::StrongFocus);
    table_->verticalHeader()->setFixedWidth(kRowHeaderWidth);
    table_->verticalHeader()->setDefaultSectionSize(30);
    table_->horizontalHeader()->setDefaultSectionSize(kColumnWidth);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QFont cellFont = table_->font();
    cellFont.setPointSize(cellFont.pointSize() + 2);
    cellFont.setBold(true);
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 12; ++column) {
            auto* item = new QTableWidgetItem;
            item->setTextAlignment(Qt::AlignCenter);
            item->setFont(cellFont);
            table_->setItem(row, column, item);
        }
    }
    const int width = kRowHeaderWidth + kColumnWidth * 12 + 2 * table_->frameWidth();
    const int height = table_->horizontalHeader()->sizeHint().height() + 2 * 30 +
                       2 * table_->frameWidth();
    table_->setFixedSize(width, height);
    connect(table_, &QTableWidget::cellClicked, this,
            [this](int row, int column) {
                if (clickable_) emit Clicked(row + 1, column + 1);
            });

    auto* limbs = new QHBoxLayout;
    limbs->setSpacing(0);
    limbs->addSpacing(kRowHeaderWidth + table_->frameWidth());
    limbs->addWidget(LimbLabel("手部", this));
    limbs->addWidget(LimbLabel("足部", this));
    limbs->addStretch();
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
        const records::GridCell cell = records::CellOfPosition(k);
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
    const records::GridCell cell = records::CellOfPosition(position);
    table_->setCurrentCell(cell.row - 1, cell.column - 1);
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
    const records::GridCell cell = records::CellOfPosition(position);
    return table_->item(cell.row - 1, cell.column - 1)->text();
}

QColor MeasuringGrid::CellColour(int position) const {
    const records::GridCell cell = records::CellOfPosition(position);
    return table_->item(cell.row - 1, cell.column - 1)->foreground().color();
}

}  // namespace olva::measuring
