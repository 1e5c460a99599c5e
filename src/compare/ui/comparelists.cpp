#include "compare/ui/comparelists.h"

#include <QEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

#include "records/recordlisttext.h"
#include "records/subjectedit.h"
#include "records/ui/measurementtablemodel.h"
#include "records/ui/qtformat.h"
#include "records/ui/subjectlistpanel.h"

namespace olva::compare {

CompareLists::CompareLists(records::RecordsContext& context, QWidget* parent)
    : QWidget(parent), context_(context), list_(context.db, context.sort) {
    panel_ = new records::SubjectListPanel(list_, [this] { return context_.Now(); }, this);
    model_ = new records::MeasurementTableModel(this);
    measurements_ = new QTableView(this);
    measurements_->setModel(model_);
    measurements_->setSelectionBehavior(QAbstractItemView::SelectRows);
    measurements_->setSelectionMode(QAbstractItemView::SingleSelection);
    measurements_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    measurements_->verticalHeader()->hide();
    measurements_->verticalHeader()->setDefaultSectionSize(20);
    measurements_->horizontalHeader()->setFixedHeight(30);
    measurements_->horizontalHeader()->setHighlightSections(false);
    measurements_->horizontalHeader()->setSectionsClickable(false);
    for (int c = 0; c < records::kMeasurementColumnCount; ++c) {
        measurements_->setColumnWidth(c, records::MeasurementColumnAt(c).width);
    }
    measurements_->installEventFilter(this);
    ShowFocus(true, false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panel_, 3);
    layout->addWidget(measurements_, 2);

    connect(panel_, &records::SubjectListPanel::CurrentChanged, this, [this] {
        ListMeasurements();
        RefreshCount();
        emit SubjectChanged();
    });
    connect(panel_, &records::SubjectListPanel::FocusEntered, this, [this] {
        ShowFocus(true, false);
        emit SubjectsFocused();
    });
    // Nothing happens on an empty list.
    connect(measurements_, &QTableView::doubleClicked, this, [this] {
        if (MeasurementCount() > 0) emit MeasurementActivated();
    });
}

void CompareLists::Open() {
    panel_->SearchBox()->clear();
    try {
        panel_->Open();
        list_.GotoNumberPrefix(records::TrimBlanks(context_.subject.CustNo));
    } catch (const records::DatabaseError& e) {
        context_.messages.ShowMessage(kInformImportant, e.what());
    }
    panel_->ShowCurrent();
    ListMeasurements();
    RefreshCount();
}

int CompareLists::MeasurementCount() const { return model_->rowCount(); }

const records::SubjectRecord* CompareLists::CurrentSubject() {
    try {
        return list_.Current();
    } catch (const records::DatabaseError& e) {
        context_.messages.ShowMessage(kInformImportant, e.what());
        return nullptr;
    }
}

std::optional<records::MeasurementRow> CompareLists::CurrentMeasurement() const {
    if (model_->rowCount() == 0) return std::nullopt;
    const QModelIndex index = measurements_->selectionModel()->currentIndex();
    const int row = index.isValid() && index.row() < model_->rowCount() ? index.row() : 0;
    return model_->Rows()[static_cast<std::size_t>(row)];
}

void CompareLists::ListMeasurements() {
    const records::SubjectRecord* s = CurrentSubject();
    try {
        model_->SetRows(s ? records::ListMeasurements(context_.db, s->CustNo)
                          : std::vector<records::MeasurementRow>{},
                        s ? s->DBirth : 0.0);
    } catch (const records::DatabaseError& e) {
        model_->SetRows({}, 0);
        context_.messages.ShowMessage(kInformImportant, e.what());
    }
    if (model_->rowCount() > 0) {
        measurements_->selectionModel()->setCurrentIndex(
            model_->index(0, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
}

void CompareLists::RefreshCount() {
    panel_->CountLabel()->setText(
        records::Q(records::FormatCountLabel(list_.Count(), MeasurementCount())));
}

void CompareLists::ShowFocus(bool subjects, bool measurements) {
    panel_->SetHeaderFocused(subjects);
    measurements_->horizontalHeader()->setStyleSheet(records::ListHeaderStyle(measurements));
}

bool CompareLists::eventFilter(QObject* watched, QEvent* event) {
    if (watched == measurements_ && event->type() == QEvent::FocusIn) {
        ShowFocus(false, true);
        emit MeasurementsFocused();
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace olva::compare
