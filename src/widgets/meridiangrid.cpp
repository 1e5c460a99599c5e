#include "widgets/meridiangrid.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>

#include "model/meridiantable.h"

namespace olva {

void SetUpMeridianGrid(QTableWidget& table, const DisplayOrder& order, MeridianGridSize size,
                       const QFont& cellFont) {
    table.setRowCount(2);
    table.setColumnCount(12);
    QStringList headers;
    for (int meridian : order) {
        const std::string_view name = Meridian(meridian).shortName;
        headers << QString::fromUtf8(name.data(), static_cast<int>(name.size()));
    }
    table.setHorizontalHeaderLabels(headers);
    table.setVerticalHeaderLabels({QStringLiteral("左  侧"), QStringLiteral("右  侧")});
    table.setEditTriggers(QAbstractItemView::NoEditTriggers);
    table.setSelectionMode(QAbstractItemView::SingleSelection);
    table.horizontalHeader()->setDefaultSectionSize(size.columnWidth);
    table.horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table.verticalHeader()->setDefaultSectionSize(size.rowHeight);
    table.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table.verticalHeader()->setFixedWidth(size.rowHeaderWidth);
    table.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 12; ++column) {
            auto* item = new QTableWidgetItem;
            item->setTextAlignment(Qt::AlignCenter);
            item->setFont(cellFont);
            table.setItem(row, column, item);
        }
    }
    table.setFixedSize(size.rowHeaderWidth + size.columnWidth * 12 + 2 * table.frameWidth(),
                       table.horizontalHeader()->sizeHint().height() + 2 * size.rowHeight +
                           2 * table.frameWidth());
}

QHBoxLayout* LimbBand(const QTableWidget& table, MeridianGridSize size, QWidget* parent) {
    auto* limbs = new QHBoxLayout;
    limbs->setSpacing(0);
    limbs->addSpacing(size.rowHeaderWidth + table.frameWidth());
    for (const char* limb : {"手部", "足部"}) {
        auto* label = new QLabel(QString::fromUtf8(limb), parent);
        label->setAlignment(Qt::AlignCenter);
        label->setFixedWidth(size.columnWidth * 6);
        label->setStyleSheet(QStringLiteral(
            "QLabel { background: #dfe6f2; border: 1px solid #9aa8c0; font-weight: bold; }"));
        limbs->addWidget(label);
    }
    limbs->addStretch();
    return limbs;
}

}  // namespace olva
