#pragma once
// A read-only list of text rows read beforehand (no database work inside data()).

#include <QAbstractTableModel>
#include <QStringList>
#include <vector>

namespace olva::transfer {

class TransferListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    TransferListModel(QStringList headers, QObject* parent = nullptr);

    void SetRows(std::vector<QStringList> rows);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QStringList headers_;
    std::vector<QStringList> rows_;
};

}  // namespace olva::transfer
