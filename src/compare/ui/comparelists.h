#pragma once
// The subject list with its search, and below it the measurement list of the current
// subject (latest first), as the comparison windows show them.

#include <QWidget>
#include <optional>

#include "records/measurementstore.h"
#include "records/subjectlist.h"
#include "records/ui/recordscontext.h"

class QTableView;

namespace olva::records {
class MeasurementTableModel;
class SubjectListPanel;
}  // namespace olva::records

namespace olva::compare {

class CompareLists : public QWidget {
    Q_OBJECT
public:
    CompareLists(records::RecordsContext& context, QWidget* parent = nullptr);

    // Opens the subject list at the first subject whose number begins with the current
    // subject's and lists its measurements; a database error is shown and leaves the lists
    // empty.
    void Open();

    records::SubjectListPanel* Subjects() const { return panel_; }
    QTableView* Measurements() const { return measurements_; }
    records::MeasurementTableModel* MeasurementModel() const { return model_; }
    int MeasurementCount() const;
    // The current subject row; none when the list is empty.
    const records::SubjectRecord* CurrentSubject();
    // The measurement row the user stands on; none when the list is empty.
    std::optional<records::MeasurementRow> CurrentMeasurement() const;
    // The count label: subjects "%6.0d", then "  -  [ " measurements " ]".
    void RefreshCount();
    // Header shades: orange on the list that has the focus.
    void ShowFocus(bool subjects, bool measurements);

signals:
    void SubjectChanged();
    void MeasurementActivated();
    void SubjectsFocused();
    void MeasurementsFocused();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ListMeasurements();

    records::RecordsContext& context_;
    records::SubjectList list_;
    records::SubjectListPanel* panel_;
    QTableView* measurements_;
    records::MeasurementTableModel* model_;
};

}  // namespace olva::compare
