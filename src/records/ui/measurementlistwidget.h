#pragma once
// A subject's measurement list as the windows show it: latest first, the date, time,
// average, measuring age and potential, then the 24 values, with the header drawn in
// orange while the list has the focus.
//
// Embedding it in another window (the records, comparison and history windows): give it
// the rows of the chosen subject, e.g. after SubjectListWidget::CurrentChanged
//   measurements->ShowRows(ListMeasurements(db, subject.CustNo), subject.DBirth, 0);
// and follow CurrentChanged(row), RowDoubleClicked() and FocusEntered(). ShowRows marks
// the row without sending CurrentChanged; the window reads the row it passed itself.

#include <QTableView>
#include <vector>

#include "records/measurementstore.h"

namespace olva::records {

class MeasurementTableModel;

class MeasurementListWidget : public QTableView {
    Q_OBJECT
public:
    explicit MeasurementListWidget(QWidget* parent = nullptr);

    // `current` is the row marked; -1 marks none.
    void ShowRows(std::vector<MeasurementRow> rows, double subjectBirth, int current);
    const std::vector<MeasurementRow>& Rows() const;
    MeasurementTableModel* Model() const { return model_; }
    // Orange shades while this list has the focus, pale blue otherwise.
    void SetHeaderFocused(bool focused);

signals:
    void CurrentChanged(int row);
    void RowDoubleClicked();
    void FocusEntered();

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    MeasurementTableModel* model_;
    bool syncing_ = false;
};

}  // namespace olva::records
