#pragma once
// The current subject's measurement list (latest first) for a view.

#include <QAbstractTableModel>
#include <vector>

#include "records/displayfields.h"
#include "records/measurementstore.h"

namespace olva::records {

class MeasurementTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit MeasurementTableModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // subjectBirth: DBirth of the subject the rows belong to (for the measuring age).
    void SetRows(std::vector<MeasurementRow> rows, double subjectBirth);
    const std::vector<MeasurementRow>& Rows() const { return rows_; }

private:
    std::vector<MeasurementRow> rows_;
    double birth_ = 0;
    DateTimeFormat format_;
};

}  // namespace olva::records
