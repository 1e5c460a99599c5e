#pragma once
// The balance table "能量组成平衡指标 E.C.I.": left, right and combined point balances of
// the twelve meridians in display order and their means in a bold last row.

#include <QWidget>

#include "analysis/energyindices.h"
#include "model/meridianmodel.h"

class QTableWidget;

namespace olva {

class BalanceTablePanel : public QWidget {
    Q_OBJECT
public:
    explicit BalanceTablePanel(QWidget* parent = nullptr);
    void Show(const EnergyIndices& indices, const DisplayOrder& order);
    QTableWidget* Table() const { return table_; }

private:
    QTableWidget* table_;
};

}  // namespace olva
