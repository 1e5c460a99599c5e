#pragma once
// The visits table over the history session: one row per visit, the figures with a square
// in their level colour, the potential in its colour, the changes of the chosen figure.
// It only reads what the session holds in memory: nothing here can fail.

#include <QAbstractTableModel>

#include "history/historysession.h"

namespace olva::history {

class HistoryTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit HistoryTableModel(const HistorySession& session, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The session read its visits anew, or the figure of the changes was chosen anew.
    void Reset();

private:
    const HistorySession& session_;
};

}  // namespace olva::history
