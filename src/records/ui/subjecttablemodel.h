#pragma once
// The subject list's rows for a view: reads each row from the list when it is shown, so
// large lists open and scroll without reading every row.

#include <QAbstractTableModel>
#include <functional>

#include "records/displayfields.h"
#include "records/subjectlist.h"

namespace olva::records {

class SubjectTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    SubjectTableModel(SubjectList& list, std::function<double()> now, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // After the list was reopened or a row was written.
    void Reset();

private:
    SubjectList& list_;
    std::function<double()> now_;
    DateTimeFormat format_;
};

}  // namespace olva::records
