#include "compare/ui/comparelists.h"

#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "records/failure.h"
#include "records/subjectrecord.h"
#include "records/ui/measurementlistwidget.h"
#include "records/ui/measurementtablemodel.h"
#include "widgets/qtformat.h"
#include "records/ui/subjectlistwidget.h"

namespace olva::compare {

CompareLists::CompareLists(records::RecordsContext& context, QWidget* parent)
    : QWidget(parent), context_(context), list_(context.db, context.sort) {
    subjects_ = new records::SubjectListWidget(list_, [this] { return context_.Now(); }, this);
    measurements_ = new records::MeasurementListWidget(this);
    ShowFocus(true, false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(subjects_, 3);
    layout->addWidget(measurements_, 2);

    connect(subjects_, &records::SubjectListWidget::CurrentChanged, this, [this] {
        ListMeasurements();
        RefreshCount();
        emit SubjectChanged();
    });
    connect(subjects_, &records::SubjectListWidget::FocusEntered, this, [this] {
        ShowFocus(true, false);
        emit SubjectsFocused();
    });
    connect(measurements_, &records::MeasurementListWidget::FocusEntered, this, [this] {
        ShowFocus(false, true);
        emit MeasurementsFocused();
    });
    // Nothing happens on an empty list.
    connect(measurements_, &records::MeasurementListWidget::RowDoubleClicked, this, [this] {
        if (MeasurementCount() > 0) emit MeasurementActivated();
    });
}

void CompareLists::Open() {
    subjects_->SearchBox()->clear();
    try {
        subjects_->Open();
        list_.GotoNumberPrefix(records::TrimBlanks(context_.subject.CustNo));
    } catch (const store::DatabaseError& e) {
        context_.Failures().Report(e);
    }
    subjects_->ShowCurrent();
    ListMeasurements();
    RefreshCount();
}

records::MeasurementTableModel* CompareLists::MeasurementModel() const {
    return measurements_->Model();
}

int CompareLists::MeasurementCount() const { return static_cast<int>(measurements_->Rows().size()); }

const records::SubjectRecord* CompareLists::CurrentSubject() {
    try {
        return list_.Current();
    } catch (const store::DatabaseError& e) {
        context_.Failures().Report(e);
        return nullptr;
    }
}

std::optional<records::MeasurementRow> CompareLists::CurrentMeasurement() const {
    const auto& rows = measurements_->Rows();
    if (rows.empty()) return std::nullopt;
    const QModelIndex index = measurements_->selectionModel()->currentIndex();
    const int row = index.isValid() && index.row() < static_cast<int>(rows.size()) ? index.row() : 0;
    return rows[static_cast<std::size_t>(row)];
}

void CompareLists::ListMeasurements() {
    const records::SubjectRecord* s = CurrentSubject();
    try {
        measurements_->ShowRows(s ? records::ListMeasurements(context_.db, s->CustNo)
                                  : std::vector<records::MeasurementRow>{},
                                s ? s->DBirth : 0.0, 0);
    } catch (const store::DatabaseError& e) {
        measurements_->ShowRows({}, 0, -1);
        context_.Failures().Report(e);
    }
}

void CompareLists::RefreshCount() {
    subjects_->CountLabel()->setText(
        Q(records::FormatCountLabel(list_.Count(), MeasurementCount())));
}

void CompareLists::ShowFocus(bool subjects, bool measurements) {
    subjects_->SetHeaderFocused(subjects);
    measurements_->SetHeaderFocused(measurements);
}

}  // namespace olva::compare
