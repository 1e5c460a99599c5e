#include "records/ui/recordswindow.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "records/errortext.h"
#include "records/measurementstore.h"
#include "records/recordlisttext.h"
#include "records/subjectedit.h"
#include "records/ui/hiddenwhile.h"
#include "records/ui/measurementtablemodel.h"
#include "records/ui/qtformat.h"
#include "records/ui/subjecteditwindow.h"
#include "records/ui/subjectlistpanel.h"
#include "records/ui/valuespanel.h"

namespace olva::records {
namespace {

constexpr char kLoadQuestion[] = "确定要加载这一笔记录吗？";
constexpr char kDeleteSubjectQuestion[] = "确定要删除本受测者的所有数据吗? (包括所有检测数据)";
constexpr char kDeleteMeasurementQuestion[] = "确定要删除这笔经络能量数据吗?";

}  // namespace

RecordsWindow::RecordsWindow(RecordsContext& context, RecordsOpener opener, QWidget* parent)
    : QDialog(parent), context_(context), opener_(opener), list_(context.db, context.sort) {
    setWindowTitle("经络能量资料处理");
    setModal(true);
    panel_ = new SubjectListPanel(list_, [this] { return context_.Now(); }, this);

    measurementModel_ = new MeasurementTableModel(this);
    measurements_ = new QTableView(this);
    measurements_->setModel(measurementModel_);
    measurements_->setSelectionBehavior(QAbstractItemView::SelectRows);
    measurements_->setSelectionMode(QAbstractItemView::SingleSelection);
    measurements_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    measurements_->setSortingEnabled(false);
    measurements_->verticalHeader()->hide();
    measurements_->verticalHeader()->setDefaultSectionSize(20);
    measurements_->horizontalHeader()->setFixedHeight(30);
    measurements_->horizontalHeader()->setHighlightSections(false);
    measurements_->horizontalHeader()->setSectionsClickable(false);
    for (int c = 0; c < kMeasurementColumnCount; ++c) {
        measurements_->setColumnWidth(c, MeasurementColumnAt(c).width);
    }
    measurements_->horizontalHeader()->setStyleSheet(ListHeaderStyle(false));

    values_ = new ValuesPanel(context_.order, this);
    values_->hide();
    notes_ = new QWidget(this);
    subjectMemo_ = new QPlainTextEdit(notes_);
    measurementMemo_ = new QPlainTextEdit(notes_);
    for (QPlainTextEdit* memo : {subjectMemo_, measurementMemo_}) {
        memo->setReadOnly(true);
        memo->setMaximumHeight(90);
    }
    auto* notesLayout = new QHBoxLayout(notes_);
    notesLayout->setContentsMargins(0, 0, 0, 0);
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel("备注栏", notes_));
    left->addWidget(subjectMemo_);
    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel("症状描述与处置", notes_));
    right->addWidget(measurementMemo_);
    notesLayout->addLayout(left);
    notesLayout->addLayout(right);

    const char* captions[kButtonCount] = {"载入资料", "客户新增", "客户修改", "客户删除",
                                          "资料新增", "修改资料", "删除资料", "能量资料",
                                          "MEMO",     "离  开"};
    auto* buttonColumn = new QVBoxLayout;
    for (const char* caption : captions) {
        auto* b = new QPushButton(QString::fromUtf8(caption), this);
        b->setAutoDefault(false);
        b->setMinimumHeight(32);
        buttons_.push_back(b);
        buttonColumn->addWidget(b);
    }
    buttonColumn->addStretch(1);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(values_);
    bottom->addWidget(notes_, 1);
    auto* main = new QVBoxLayout;
    main->addWidget(panel_, 3);
    main->addWidget(measurements_, 2);
    main->addLayout(bottom);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(main, 1);
    layout->addLayout(buttonColumn);
    resize(1200, 760);

    connect(panel_, &SubjectListPanel::CurrentChanged, this, [this] {
        ListMeasurementsOfCurrent();
        RefreshCount();
    });
    connect(panel_, &SubjectListPanel::FocusEntered, this, &RecordsWindow::SubjectListFocused);
    measurements_->installEventFilter(this);
    connect(measurements_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &RecordsWindow::RefreshValues);
    connect(measurements_, &QTableView::doubleClicked, this, [this] {
        LoadSelected(opener_ == RecordsOpener::kMainWindow && !loadConfirmed_);
    });
    connect(buttons_[kLoad], &QPushButton::clicked, this, [this] { LoadSelected(false); });
    connect(buttons_[kAddSubject], &QPushButton::clicked, this, [this] { EditSubject(true); });
    connect(buttons_[kEditSubject], &QPushButton::clicked, this, [this] { EditSubject(false); });
    connect(buttons_[kDeleteSubject], &QPushButton::clicked, this, &RecordsWindow::DeleteSubject);
    connect(buttons_[kAddMeasurement], &QPushButton::clicked, this, [this] { ManualEntry(2); });
    connect(buttons_[kModifyMeasurement], &QPushButton::clicked, this,
            [this] { ManualEntry(1); });
    connect(buttons_[kDeleteMeasurement], &QPushButton::clicked, this,
            &RecordsWindow::DeleteMeasurement);
    connect(buttons_[kValues], &QPushButton::clicked, this, &RecordsWindow::ToggleValues);
    connect(buttons_[kMemo], &QPushButton::clicked, this, &RecordsWindow::ToggleNotes);
    connect(buttons_[kLeave], &QPushButton::clicked, this, &QDialog::reject);

    // Opening: every button but the two panel switches and leave waits for a list's focus.
    for (int b = 0; b < kButtonCount; ++b) {
        buttons_[b]->setEnabled(b == kValues || b == kMemo || b == kLeave);
    }
    panel_->SetErrorHandler([this](const std::exception& e) { ReportError(e); });
    panel_->SearchBox()->clear();
    // A database another program holds ends the opening with the message.
    if (!panel_->Open()) {
        opened_ = false;
        return;
    }
    list_.GotoNumberPrefix(TrimBlanks(context_.subject.CustNo));
    panel_->ShowCurrent();
    ListMeasurementsOfCurrent();
    RefreshCount();
}

QLabel* RecordsWindow::CountLabel() const { return panel_->CountLabel(); }

void RecordsWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    panel_->View()->setFocus();
    SubjectListFocused();
}

bool RecordsWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == measurements_ && event->type() == QEvent::FocusIn) MeasurementListFocused();
    return QDialog::eventFilter(watched, event);
}

void RecordsWindow::SubjectListFocused() {
    measurementsFocused_ = false;
    bool any = !list_.Empty();
    for (Button b : {kLoad, kAddMeasurement, kModifyMeasurement, kDeleteMeasurement}) {
        buttons_[b]->setEnabled(false);
    }
    buttons_[kAddSubject]->setEnabled(true);
    buttons_[kEditSubject]->setEnabled(any);
    buttons_[kDeleteSubject]->setEnabled(any);
    panel_->SetHeaderFocused(true);
    measurements_->horizontalHeader()->setStyleSheet(ListHeaderStyle(false));
}

void RecordsWindow::MeasurementListFocused() {
    measurementsFocused_ = true;
    bool rows = measurementModel_->rowCount() > 0;
    bool manual = static_cast<bool>(context_.manualEntry);
    buttons_[kLoad]->setEnabled(rows);
    buttons_[kModifyMeasurement]->setEnabled(rows && manual);
    buttons_[kDeleteMeasurement]->setEnabled(rows);
    buttons_[kAddMeasurement]->setEnabled(!list_.Empty() && manual);
    for (Button b : {kAddSubject, kEditSubject, kDeleteSubject}) buttons_[b]->setEnabled(false);
    panel_->SetHeaderFocused(false);
    measurements_->horizontalHeader()->setStyleSheet(ListHeaderStyle(true));
}

void RecordsWindow::ListMeasurementsOfCurrent() {
    const SubjectRecord* s = list_.Current();
    try {
        measurementModel_->SetRows(s ? ListMeasurements(context_.db, s->CustNo)
                                     : std::vector<MeasurementRow>{},
                                   s ? s->DBirth : 0.0);
    } catch (const DatabaseError& e) {
        measurementModel_->SetRows({}, 0);
        ReportError(e);
    }
    if (measurementModel_->rowCount() > 0) {
        measurements_->selectionModel()->setCurrentIndex(
            measurementModel_->index(0, 0),
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    subjectMemo_->setPlainText(s ? Q(s->Memo) : QString());
    RefreshValues();
}

int RecordsWindow::CurrentMeasurementRow() const {
    QModelIndex index = measurements_->selectionModel()->currentIndex();
    if (!index.isValid() || index.row() >= measurementModel_->rowCount()) {
        return measurementModel_->rowCount() > 0 ? 0 : -1;
    }
    return index.row();
}

void RecordsWindow::RefreshValues() {
    int row = CurrentMeasurementRow();
    const MeasurementRow* m =
        row >= 0 ? &measurementModel_->Rows()[static_cast<std::size_t>(row)] : nullptr;
    values_->ShowValues(m ? &m->ME : nullptr);
    measurementMemo_->setPlainText(m ? Q(m->MEMO1) : QString());
}

void RecordsWindow::RefreshCount() {
    panel_->CountLabel()->setText(
        Q(FormatCountLabel(list_.Count(), measurementModel_->rowCount())));
}

void RecordsWindow::ToggleValues() {
    // isHidden, not isVisible: the panels switch before the window is shown too.
    values_->setVisible(values_->isHidden());
    values_->SetNarrow(!notes_->isHidden());
    RefreshValues();
}

void RecordsWindow::ToggleNotes() {
    notes_->setVisible(notes_->isHidden());
    values_->SetNarrow(!notes_->isHidden());
}

void RecordsWindow::LoadSelected(bool askFirst) {
    if (askFirst) {
        if (!context_.messages.ShowMessage(kAskInquiry, kLoadQuestion)) return;
        loadConfirmed_ = true;
    }
    int row = CurrentMeasurementRow();
    const SubjectRecord* s = list_.Current();
    if (row < 0 || !s) return;
    LoadMeasurement(*s, measurementModel_->Rows()[static_cast<std::size_t>(row)],
                    context_.record, context_.subject);
    loaded_ = true;
    accept();
}

void RecordsWindow::DeleteSubject() {
    context_.Tone(1);
    if (!measurementsFocused_ && !list_.Empty() &&
        context_.messages.ShowMessage(kAskAttention, kDeleteSubjectQuestion)) {
        int row = list_.CurrentRow();
        std::int64_t key = list_.KeyAt(row);
        // The row that stands in its place afterwards: the next one, else the one before.
        std::string next = row + 1 < list_.Count() ? list_.NumberAt(row + 1)
                           : row > 0               ? list_.NumberAt(row - 1)
                                                   : std::string();
        try {
            records::DeleteSubject(context_.db, key);
        } catch (const DatabaseError& e) {
            ReportError(e);
            return;
        }
        if (!panel_->Open()) return;
        list_.GotoNumber(next);
        panel_->ShowCurrent();
        ListMeasurementsOfCurrent();
        SubjectListFocused();
    }
    RefreshCount();
}

void RecordsWindow::DeleteMeasurement() {
    context_.Tone(1);
    const SubjectRecord* s = list_.Current();
    int row = CurrentMeasurementRow();
    try {
        if (measurementsFocused_ && row >= 0 && s &&
            context_.messages.ShowMessage(kAskAttention, kDeleteMeasurementQuestion)) {
            records::DeleteMeasurement(
                context_.db, measurementModel_->Rows()[static_cast<std::size_t>(row)].MKEY,
                s->rowKey);
        } else if (s) {
            UpdateLatestDate(context_.db, s->rowKey);
        }
    } catch (const DatabaseError& e) {
        ReportError(e);
    }
    panel_->Refresh();
    ListMeasurementsOfCurrent();
    if (measurementsFocused_) MeasurementListFocused();
    RefreshCount();
}

void RecordsWindow::EditSubject(bool add) {
    const SubjectRecord* s = list_.Current();
    if (!add && !s) return;
    std::int64_t key = add || !s ? 0 : s->rowKey;
    SubjectEditWindow editor({context_.db, context_.messages, context_.playTone,
                              [this] { return context_.Now(); }},
                             add ? SubjectEditMode::kAddFromRecords : SubjectEditMode::kEdit, key,
                             context_.subject.Sex, this);
    if (!editor.Opened() || editor.exec() != QDialog::Accepted) return;
    if (!panel_->Open()) return;
    list_.GotoNumber(editor.SavedNumber());
    panel_->ShowCurrent();
    ListMeasurementsOfCurrent();
    RefreshCount();
    panel_->View()->setFocus();
}

void RecordsWindow::ManualEntry(int mode) {
    if (!context_.manualEntry) return;
    const SubjectRecord* s = list_.Current();
    if (!s) return;
    std::int64_t key = s->rowKey;
    int row = CurrentMeasurementRow();
    std::int64_t mkey =
        row >= 0 ? measurementModel_->Rows()[static_cast<std::size_t>(row)].MKEY : 0;
    if (mode == 1 && mkey == 0) return;
    SubjectRecord subject = *s;
    HideWhile(*this, [&] { context_.manualEntry(mode, subject, mkey); });
    panel_->Refresh();
    int subjectRow = list_.FindKey(key);
    if (subjectRow >= 0) list_.SetCurrentRow(subjectRow);
    panel_->ShowCurrent();
    ListMeasurementsOfCurrent();
    if (measurementModel_->rowCount() > 0) {
        try {
            UpdateLatestDate(context_.db, key);
        } catch (const DatabaseError& e) {
            ReportError(e);
        }
        panel_->Refresh();
    }
    RefreshCount();
    measurements_->setFocus();
}

void RecordsWindow::ReportError(const std::exception& e) {
    context_.messages.ShowMessage(kInformImportant, DatabaseErrorMessage(e));
}

}  // namespace olva::records
