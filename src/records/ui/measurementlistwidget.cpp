#include "records/ui/measurementlistwidget.h"

#include <QHeaderView>
#include <QItemSelectionModel>

#include "records/recordlisttext.h"
#include "records/ui/measurementtablemodel.h"
#include "records/ui/subjectlistwidget.h"

namespace olva::records {

MeasurementListWidget::MeasurementListWidget(QWidget* parent) : QTableView(parent) {
    model_ = new MeasurementTableModel(this);
    setModel(model_);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSortingEnabled(false);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(20);
    horizontalHeader()->setFixedHeight(30);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(false);
    for (int c = 0; c < kMeasurementColumnCount; ++c) {
        setColumnWidth(c, MeasurementColumnAt(c).width);
    }
    SetHeaderFocused(false);
    KeepCurrentRowMarked(this);
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (syncing_ || !current.isValid()) return;
                emit CurrentChanged(current.row());
            });
    connect(this, &QTableView::doubleClicked, this, [this] { emit RowDoubleClicked(); });
}

void MeasurementListWidget::ShowRows(std::vector<MeasurementRow> rows, double subjectBirth,
                                     int current) {
    syncing_ = true;
    model_->SetRows(std::move(rows), subjectBirth);
    if (current >= 0 && current < model_->rowCount()) {
        selectionModel()->setCurrentIndex(
            model_->index(current, 0),
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    syncing_ = false;
}

const std::vector<MeasurementRow>& MeasurementListWidget::Rows() const { return model_->Rows(); }

void MeasurementListWidget::SetHeaderFocused(bool focused) {
    horizontalHeader()->setStyleSheet(ListHeaderStyle(focused));
}

void MeasurementListWidget::focusInEvent(QFocusEvent* event) {
    emit FocusEntered();
    QTableView::focusInEvent(event);
}

}  // namespace olva::records
