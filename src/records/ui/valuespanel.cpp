#include "records/ui/valuespanel.h"

#include <QHeaderView>

#include "model/meridiantable.h"
#include "records/recordlisttext.h"
#include "widgets/qtformat.h"

namespace olva::records {

QString PanelValueText(double value) {
    return value == 0 ? QString() : Q(FormatOneDecimal(value));
}

ValuesPanel::ValuesPanel(const DisplayOrder& order, QWidget* parent)
    : QTableWidget(3, 13, parent), order_(order) {
    horizontalHeader()->hide();
    verticalHeader()->hide();
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::NoFocus);
    // The grid is as large as its cells: nothing to scroll.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalHeader()->setDefaultSectionSize(22);
    const char* labels[] = {"", "左", "右"};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 13; ++c) {
            auto* item = new QTableWidgetItem;
            item->setTextAlignment(Qt::AlignCenter);
            if (r == 0 || c == 0) item->setBackground(palette().button());
            setItem(r, c, item);
        }
        item(r, 0)->setText(QString::fromUtf8(labels[r]));
    }
    for (int c = 1; c <= kMeridianCount; ++c) {
        item(0, c)->setText(Q(std::string(Meridian(order_[c - 1]).shortName)));
    }
    SetNarrow(false);
    setFixedHeight(3 * 22 + 2 * frameWidth() + 2);
}

void ValuesPanel::ShowValues(const std::array<double, kPointCount>* values) {
    for (int c = 1; c <= kMeridianCount; ++c) {
        int m = order_[c - 1];
        item(1, c)->setText(values ? PanelValueText((*values)[LeftPoint(m) - 1]) : QString());
        item(2, c)->setText(values ? PanelValueText((*values)[RightPoint(m) - 1]) : QString());
    }
}

void ValuesPanel::SetNarrow(bool narrow) {
    const int width = narrow ? 57 : 75;
    for (int c = 0; c < 13; ++c) setColumnWidth(c, width);
    setFixedWidth(13 * width + 2 * frameWidth());
}

}  // namespace olva::records
