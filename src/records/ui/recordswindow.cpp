#include "records/ui/recordswindow.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "records/measurementstore.h"
#include "records/recordlisttext.h"
#include "records/subjectedit.h"
#include "widgets/captions.h"
#include "widgets/hiddenwhile.h"
#include "records/ui/measurementlistwidget.h"
#include "records/ui/measurementtablemodel.h"
#include "widgets/filedialogs.h"
#include "widgets/qtformat.h"
#include "records/ui/subjecteditwindow.h"
#include "records/ui/subjectlistwidget.h"
#include "records/ui/valuespanel.h"
#include "widgets/screenfit.h"

namespace olva::records {

RecordsWindow::RecordsWindow(RecordsContext& context, RecordsOpener opener, QWidget* parent)
    : QDialog(parent),
      context_(context),
      session_(context, *this, opener == RecordsOpener::kMainWindow) {
    setWindowTitle("经络能量资料处理");
    setModal(true);
    panel_ = new SubjectListWidget(session_.Subjects(), [this] { return context_.Now(); }, this);
    measurements_ = new MeasurementListWidget(this);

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

    const char* captions[kButtonCount] = {kLoadCaption, "客户新增", "客户修改", "客户删除",
                                          "资料新增", "修改资料", "删除资料", "能量资料",
                                          "MEMO",     "趋势分析", "导出CSV",  kLeaveCaption};
    auto* buttonColumn = new QVBoxLayout;
    for (const char* caption : captions) {
        auto* b = new QPushButton(QString::fromUtf8(caption), this);
        b->setAutoDefault(false);
        b->setMinimumHeight(32);
        buttons_.push_back(b);
        buttonColumn->addWidget(b);
    }
    buttonColumn->addStretch(1);

    // The values and notes panels side by side scroll where a small screen is narrower than
    // they are together; the lists above and the buttons beside them keep the window's size.
    auto* bottomBox = new QWidget(this);
    auto* bottom = new QHBoxLayout(bottomBox);
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->addWidget(values_);
    bottom->addWidget(notes_, 1);
    auto* main = new QVBoxLayout;
    main->addWidget(panel_, 3);
    main->addWidget(measurements_, 2);
    bottomArea_ = ScrollingPage(bottomBox, this);
    bottomArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    main->addWidget(bottomArea_);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(main, 1);
    layout->addLayout(buttonColumn);
    // Wide enough for every arrangement of the values and notes panels, so switching them
    // never changes the window's width.
    setMinimumWidth(WidestPanelsWidth());
    FitToScreen(*this, QSize(1200, 760));

    connect(panel_, &SubjectListWidget::CurrentChanged, this, [this] { session_.SubjectMoved(); });
    connect(panel_, &SubjectListWidget::FocusEntered, this, &RecordsWindow::SubjectListFocused);
    connect(measurements_, &MeasurementListWidget::FocusEntered, this,
            &RecordsWindow::MeasurementListFocused);
    connect(measurements_, &MeasurementListWidget::CurrentChanged, this,
            [this](int row) { session_.MeasurementMoved(row); });
    connect(measurements_, &MeasurementListWidget::RowDoubleClicked, this,
            [this] { session_.LoadOnDoubleClick(); });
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
    connect(buttons_[kHistory], &QPushButton::clicked, this, &RecordsWindow::OpenHistory);
    connect(buttons_[kExportCsv], &QPushButton::clicked, this, &RecordsWindow::ExportCsv);
    connect(buttons_[kLeave], &QPushButton::clicked, this, &QDialog::reject);

    // Opening: every button but the two panel switches and leave waits for a list's focus.
    for (int b = 0; b < kButtonCount; ++b) {
        buttons_[b]->setEnabled(b == kValues || b == kMemo || b == kLeave);
    }
    panel_->SearchBox()->clear();
    panel_->SetErrorHandler([this](const std::exception& e) { context_.Failures().Report(e); });
    opened_ = session_.Open();
    ShowSubjectActions();
}

QLabel* RecordsWindow::CountLabel() const { return panel_->CountLabel(); }

MeasurementTableModel* RecordsWindow::MeasurementModel() const { return measurements_->Model(); }

void RecordsWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    panel_->View()->setFocus();
    SubjectListFocused();
}

void RecordsWindow::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() != QEvent::ActivationChange || !isActiveWindow()) return;
    // The first activation comes with the opening, which has just read the lists.
    if (activatedBefore_) session_.Reactivated();
    activatedBefore_ = true;
}

void RecordsWindow::SubjectListFocused() { session_.SubjectListFocused(); }

void RecordsWindow::MeasurementListFocused() { session_.MeasurementListFocused(); }

void RecordsWindow::ShowSubjectList(SubjectListChange change) { panel_->Show(change); }

void RecordsWindow::ShowMeasurementList(const std::vector<MeasurementRow>& rows,
                                        double subjectBirth, int current) {
    measurements_->ShowRows(rows, subjectBirth, current);
    // Every change of the subject on display lists its measurements again.
    ShowSubjectActions();
}

void RecordsWindow::ShowSubjectActions() {
    // Called while the session opens, before the buttons exist in full.
    if (buttons_.size() != kButtonCount) return;
    buttons_[kHistory]->setEnabled(session_.HistoryAvailable());
    buttons_[kExportCsv]->setEnabled(session_.CsvExportAvailable());
}

void RecordsWindow::ShowCount(const std::string& text) { panel_->CountLabel()->setText(Q(text)); }

void RecordsWindow::ShowDetails(const std::string& subjectMemo, const MeasurementRow* m) {
    subjectMemo_->setPlainText(Q(subjectMemo));
    values_->ShowValues(m ? &m->ME : nullptr);
    measurementMemo_->setPlainText(m ? Q(m->MEMO1) : QString());
}

void RecordsWindow::SetButtons(const RecordsButtons& b) {
    buttons_[kLoad]->setEnabled(b.load);
    buttons_[kAddSubject]->setEnabled(b.addSubject);
    buttons_[kEditSubject]->setEnabled(b.editSubject);
    buttons_[kDeleteSubject]->setEnabled(b.deleteSubject);
    buttons_[kAddMeasurement]->setEnabled(b.addMeasurement);
    buttons_[kModifyMeasurement]->setEnabled(b.modifyMeasurement);
    buttons_[kDeleteMeasurement]->setEnabled(b.deleteMeasurement);
}

void RecordsWindow::ShowFocusedList(bool measurements) {
    panel_->SetHeaderFocused(!measurements);
    measurements_->SetHeaderFocused(measurements);
}

void RecordsWindow::FocusList(bool measurements) {
    if (measurements) {
        measurements_->setFocus();
    } else {
        panel_->View()->setFocus();
    }
}

void RecordsWindow::RefreshValues() {
    const MeasurementRow* m = session_.CurrentMeasurement();
    values_->ShowValues(m ? &m->ME : nullptr);
    measurementMemo_->setPlainText(m ? Q(m->MEMO1) : QString());
}

void RecordsWindow::ToggleValues() {
    // isHidden, not isVisible: the panels switch before the window is shown too.
    ShowPanels(values_->isHidden(), !notes_->isHidden());
    RefreshValues();
}

void RecordsWindow::ToggleNotes() { ShowPanels(!values_->isHidden(), notes_->isHidden()); }

void RecordsWindow::ShowPanels(bool values, bool notes) {
    // Panels leave first, then the values panel takes its new width, then panels appear:
    // the wide values panel is never beside the notes, not even for a moment, which would
    // widen the window for good.
    if (!values) values_->hide();
    if (!notes) notes_->hide();
    values_->SetNarrow(notes);
    if (values) values_->show();
    if (notes) notes_->show();
    // The panels' whole height, and room for the scroll bar under them, is always shown.
    if (bottomArea_ != nullptr) {
        QWidget* content = bottomArea_->widget();
        content->layout()->activate();
        bottomArea_->setMinimumHeight(content->minimumSizeHint().height() +
                                      bottomArea_->horizontalScrollBar()->sizeHint().height());
    }
}

int RecordsWindow::WidestPanelsWidth() {
    const bool values = !values_->isHidden();
    const bool notes = !notes_->isHidden();
    int widest = 0;
    for (bool v : {false, true}) {
        for (bool n : {false, true}) {
            ShowPanels(v, n);
            layout()->invalidate();
            widest = std::max(widest, layout()->totalMinimumSize().width());
        }
    }
    ShowPanels(values, notes);
    layout()->invalidate();
    return widest;
}

void RecordsWindow::LoadSelected(bool askFirst) { session_.Load(askFirst); }

void RecordsWindow::DeleteSubject() { session_.DeleteSubject(); }

void RecordsWindow::DeleteMeasurement() { session_.DeleteMeasurement(); }

void RecordsWindow::EditSubject(bool add) {
    const SubjectRecord* s = session_.Subjects().Current();
    if (!add && !s) return;
    std::int64_t key = add || !s ? 0 : s->rowKey;
    SubjectEditWindow editor({context_.db, context_.messages, context_.playTone,
                              [this] { return context_.Now(); }},
                             add ? SubjectEditMode::kAddFromRecords : SubjectEditMode::kEdit, key,
                             context_.subject.Sex, this);
    if (!editor.Opened() || editor.exec() != QDialog::Accepted) return;
    session_.SubjectSaved(editor.SavedNumber());
}

void RecordsWindow::ManualEntry(int mode) {
    const auto target = session_.ManualEntryFor(mode);
    if (!target) return;
    HideWhile(*this, [&] { context_.manualEntry(target->mode, target->subject, target->mkey); });
    session_.ManualEntryClosed(target->subject.rowKey);
}

void RecordsWindow::OpenHistory() {
    if (!session_.HistoryAvailable()) return;
    session_.OpenHistory();
}

void RecordsWindow::ExportCsv() {
    if (!session_.CsvExportAvailable()) return;
    QString subject;
    if (const SubjectRecord* s = session_.SubjectOnDisplay()) {
        subject = Q(TrimBlanks(s->Name)).isEmpty()
                      ? Q(TrimBlanks(s->CustNo))
                      : QString("%1（%2）").arg(Q(TrimBlanks(s->Name)), Q(TrimBlanks(s->CustNo)));
    }
    const std::optional<CsvScope> scope =
        csvScopeChooser_ ? csvScopeChooser_(subject) : AskCsvScope(subject);
    if (!scope) return;
    const bool all = *scope == CsvScope::kAll;
    if (!all && subject.isEmpty()) return;
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir(folder).exists()) folder = QDir::homePath();
    const QString suggested = QDir(folder).filePath(Q(session_.DefaultCsvName(all)));
    const QString file = csvFileChooser_ ? csvFileChooser_(suggested) : AskCsvFile(suggested);
    if (file.isEmpty()) return;
    session_.ExportCsv(all, std::filesystem::path(file.toStdString()));
}

std::optional<RecordsWindow::CsvScope> RecordsWindow::AskCsvScope(const QString& subject) {
    QMessageBox box(QMessageBox::Question, "导出CSV",
                    subject.isEmpty()
                        ? QString("将全部受测者的检测资料导出为CSV文件。")
                        : QString("要导出哪些检测资料？\n目前受测者：%1").arg(subject),
                    QMessageBox::NoButton, this);
    QPushButton* one =
        subject.isEmpty() ? nullptr : box.addButton("目前受测者", QMessageBox::AcceptRole);
    QPushButton* all = box.addButton("全部受测者", QMessageBox::AcceptRole);
    QPushButton* cancel = box.addButton("取  消", QMessageBox::RejectRole);
    box.setDefaultButton(one ? one : all);
    box.setEscapeButton(cancel);
    box.exec();
    if (one && box.clickedButton() == one) return CsvScope::kSubject;
    if (box.clickedButton() == all) return CsvScope::kAll;
    return std::nullopt;
}

QString RecordsWindow::AskCsvFile(const QString& suggested) {
    return ChooseFileToSave(this, context_.messages, "导出CSV", suggested, FileKind::kCsv);
}

}  // namespace olva::records
