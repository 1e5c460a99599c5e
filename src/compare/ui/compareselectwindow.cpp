#include "compare/ui/compareselectwindow.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

#include "compare/ui/comparelists.h"
#include "records/ui/measurementlistwidget.h"
#include "widgets/captions.h"
#include "widgets/qtformat.h"
#include "records/ui/subjectlistwidget.h"
#include "widgets/screenfit.h"

namespace olva::compare {

CompareSelectWindow::CompareSelectWindow(CompareContext& context, CompareSelection& selection,
                                         QWidget* parent)
    : QDialog(parent),
      context_(context),
      session_(selection, *this, context.records.messages,
               [&context](ToneKind t) { context.records.Tone(t); }) {
    setWindowTitle("比对分析资料异动");
    setModal(true);
    lists_ = new CompareLists(context_.records, this);

    grid_ = new QTableWidget(kMaxCompareEntries, 4, this);
    grid_->setHorizontalHeaderLabels({"No.", "编 号", "姓 名", "   测量时间"});
    const int widths[4] = {34, 100, 127, 92};
    for (int c = 0; c < 4; ++c) grid_->setColumnWidth(c, widths[c]);
    grid_->verticalHeader()->hide();
    grid_->verticalHeader()->setDefaultSectionSize(20);
    grid_->horizontalHeader()->setFixedHeight(30);
    grid_->horizontalHeader()->setHighlightSections(false);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setFixedWidth(34 + 100 + 127 + 92 + 4);
    grid_->setFixedHeight(30 + 6 * 20 + 4);
    grid_->installEventFilter(this);
    ShowGridFocus(false);

    add_ = new QPushButton(kLoadCaption, this);
    remove_ = new QPushButton("移  除", this);
    auto* leave = new QPushButton(kLeaveCaption, this);
    for (QPushButton* b : {add_, remove_, leave}) {
        b->setAutoDefault(false);
        b->setMinimumSize(100, 32);
    }

    auto* side = new QVBoxLayout;
    side->addWidget(new QLabel("比对资料载入", this));
    side->addWidget(grid_);
    side->addWidget(add_);
    side->addWidget(remove_);
    side->addStretch(1);
    side->addWidget(leave);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(lists_, 1);
    layout->addLayout(side);
    FitToScreen(*this, QSize(1200, 640));

    connect(lists_, &CompareLists::SubjectsFocused, this, [this] {
        session_.SubjectListFocused();
        ShowGridFocus(false);
    });
    connect(lists_, &CompareLists::MeasurementsFocused, this, [this] {
        session_.MeasurementListFocused(lists_->MeasurementCount() > 0);
        ShowGridFocus(false);
    });
    connect(lists_, &CompareLists::SubjectChanged, this, [this] {
        if (lists_->Measurements()->hasFocus()) {
            session_.MeasurementListFocused(lists_->MeasurementCount() > 0);
        }
    });
    connect(lists_, &CompareLists::MeasurementActivated, this, &CompareSelectWindow::Add);
    connect(grid_, &QTableWidget::cellClicked, this,
            [this](int row, int) { ChosenRowClicked(row + 1); });
    connect(grid_, &QTableWidget::cellDoubleClicked, this, [this] { Remove(); });
    connect(add_, &QPushButton::clicked, this, &CompareSelectWindow::Add);
    connect(remove_, &QPushButton::clicked, this, &CompareSelectWindow::Remove);
    connect(leave, &QPushButton::clicked, this, &QDialog::reject);

    // Opening: add and remove disabled, the lists at the current subject.
    session_.Open();
    lists_->Open();
    lists_->Subjects()->View()->setFocus();
}

void CompareSelectWindow::ShowChosen(const CompareSelection& s, int selectedRow) {
    for (int r = 0; r < kMaxCompareEntries; ++r) {
        const bool entry = r < s.Count();
        const QString texts[4] = {
            entry ? QString::number(r + 1) : QString(),
            entry ? Q(s.At(r + 1).number) : QString(),
            entry ? Q(s.At(r + 1).name) : QString(),
            entry ? LongTimeText(s.At(r + 1).MeDate) : QString()};
        for (int c = 0; c < 4; ++c) {
            auto* item = new QTableWidgetItem(texts[c]);
            if (c == 0) item->setTextAlignment(Qt::AlignCenter);
            grid_->setItem(r, c, item);
        }
    }
    MarkChosenRow(selectedRow);
}

void CompareSelectWindow::MarkChosenRow(int selectedRow) { grid_->selectRow(selectedRow - 1); }

void CompareSelectWindow::SetButtons(bool add, bool remove) {
    add_->setEnabled(add);
    remove_->setEnabled(remove);
}

void CompareSelectWindow::ShowGridFocus(bool focused) {
    grid_->horizontalHeader()->setStyleSheet(records::ListHeaderStyle(focused));
}

void CompareSelectWindow::Add() {
    const std::optional<records::MeasurementRow> row = lists_->CurrentMeasurement();
    const records::SubjectRecord* subject = lists_->CurrentSubject();
    if (!row || !subject) return;
    session_.Add(MakeCompareEntry(subject->CustNo, subject->Name, records::RecordOfRow(*row),
                                  context_.coefficients));
}

void CompareSelectWindow::Remove() { session_.Remove(); }

void CompareSelectWindow::ChosenRowClicked(int row) { session_.ChosenRowClicked(row); }

bool CompareSelectWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grid_ && event->type() == QEvent::FocusIn) {
        lists_->ShowFocus(false, false);
        ShowGridFocus(true);
        session_.ChosenGridFocused();
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace olva::compare
