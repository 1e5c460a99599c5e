#pragma once
// The subject list with its search, and below it the measurement list of the current
// subject (latest first), as the comparison windows show them: the shared list widgets
// over a SubjectList and the subject's measurement rows.

#include <QWidget>
#include <optional>

#include "records/measurementstore.h"
#include "records/recordscontext.h"
#include "records/subjectlist.h"

namespace olva::records {
class MeasurementListWidget;
class MeasurementTableModel;
class SubjectListWidget;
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

    records::SubjectListWidget* Subjects() const { return subjects_; }
    records::MeasurementListWidget* Measurements() const { return measurements_; }
    records::MeasurementTableModel* MeasurementModel() const;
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

private:
    void ListMeasurements();

    records::RecordsContext& context_;
    records::SubjectList list_;
    records::SubjectListWidget* subjects_;
    records::MeasurementListWidget* measurements_;
};

}  // namespace olva::compare
