#include "records/ui/savemeasurementwindow.h"

#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "records/errortext.h"
#include "records/measurementstore.h"
#include "records/ui/qtformat.h"
#include "records/ui/subjecteditwindow.h"
#include "records/ui/subjectlistpanel.h"

namespace olva::records {
namespace {

constexpr char kStoreQuestion[] = "您要将检测资料存于这个受测者资料中吗？";

QLabel* ValueLabel(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setFrameShape(QFrame::StyledPanel);
    label->setMinimumWidth(120);
    return label;
}

}  // namespace

SaveMeasurementWindow::SaveMeasurementWindow(RecordsContext& context, QWidget* parent)
    : QDialog(parent), context_(context), list_(context.db, context.sort) {
    setWindowTitle("经络能量资料储存");
    setModal(true);
    panel_ = new SubjectListPanel(list_, [this] { return context_.Now(); }, this);
    number_ = ValueLabel(this);
    name_ = ValueLabel(this);
    birth_ = ValueLabel(this);
    sex_ = ValueLabel(this);
    add_ = new QPushButton("新增受测者", this);
    store_ = new QPushButton("储存数据", this);
    leave_ = new QPushButton("离  开", this);
    for (QPushButton* b : {add_, store_, leave_}) b->setAutoDefault(false);
    auto* status = new QLabel("请至查询窗口点选受测者数据，或新增一笔受测者基本数据以供储存。", this);
    status->setFrameShape(QFrame::StyledPanel);

    auto* chosen = new QHBoxLayout;
    auto addPair = [&](const char* label, QLabel* value) {
        chosen->addWidget(new QLabel(QString::fromUtf8(label), this));
        chosen->addWidget(value);
    };
    addPair("编号", number_);
    addPair("姓名", name_);
    addPair("生日", birth_);
    addPair("性别", sex_);
    chosen->addStretch(1);
    auto* line = new QLabel("将资料储存至本受测者中", this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(line);
    buttons->addStretch(1);
    buttons->addWidget(add_);
    buttons->addWidget(store_);
    buttons->addWidget(leave_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panel_, 1);
    layout->addLayout(chosen);
    layout->addLayout(buttons);
    layout->addWidget(status);
    resize(1000, 600);

    connect(panel_, &SubjectListPanel::CurrentChanged, this,
            [this] { Choose(list_.Current(), true); });
    connect(panel_, &SubjectListPanel::RowDoubleClicked, this,
            &SaveMeasurementWindow::RowDoubleClicked);
    connect(store_, &QPushButton::clicked, this, &SaveMeasurementWindow::StoreChosen);
    connect(add_, &QPushButton::clicked, this, &SaveMeasurementWindow::AddSubject);
    connect(leave_, &QPushButton::clicked, this, &QDialog::reject);

    // Opening: the list goes to the current subject when it has one. A database another
    // program holds ends the opening with the message; the measurement stays unsaved.
    panel_->SetErrorHandler([this](const std::exception& e) { ReportError(e); });
    panel_->SearchBox()->clear();
    if (!panel_->Open()) {
        opened_ = false;
        Choose(nullptr, false);
        return;
    }
    panel_->CountLabel()->setText(Q(FormatCountLabel(list_.Count())));
    std::string number = TrimBlanks(context_.subject.CustNo);
    if (!number.empty() && list_.GotoNumber(number)) {
        panel_->ShowCurrent();
        Choose(list_.Current(), true);
    } else {
        Choose(nullptr, false);
        panel_->View()->selectionModel()->clear();  // nothing is chosen, nothing marked
        focusSearch_ = true;
    }
}

void SaveMeasurementWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (focusSearch_) {
        panel_->SearchBox()->setFocus();
    } else {
        panel_->View()->setFocus();
    }
}

void SaveMeasurementWindow::ShowChosen(const SubjectRecord* s) {
    number_->setText(s ? Q(s->CustNo) : QString());
    name_->setText(s ? Q(s->Name) : QString());
    birth_->setText(s && s->DBirth > 0
                        ? ShortDateText(s->DBirth)
                        : QString());
    bool male = s ? s->Sex : context_.subject.Sex;
    sex_->setText(male ? "男性" : "女性");
}

void SaveMeasurementWindow::Choose(const SubjectRecord* s, bool enableStore) {
    chosenKey_ = s ? s->rowKey : 0;
    ShowChosen(s);
    store_->setEnabled(enableStore && chosenKey_ != 0);
}

void SaveMeasurementWindow::StoreChosen() {
    if (chosenKey_ == 0) return;
    // On an error nothing is stored and the window stays open: the store can be tried
    // again once the database is free.
    try {
        SubjectRecord subject = ReadSubject(context_.db, chosenKey_);
        if (subject.rowKey == 0) return;
        StoreMeasurement(context_.db, subject, context_.record, context_.subject);
    } catch (const DatabaseError& e) {
        ReportError(e);
        return;
    }
    stored_ = true;
    accept();
}

void SaveMeasurementWindow::ReportError(const std::exception& e) {
    context_.messages.ShowMessage(kInformImportant, DatabaseErrorMessage(e));
}

void SaveMeasurementWindow::RowDoubleClicked() {
    if (list_.Empty()) return;
    Choose(list_.Current(), true);
    if (context_.messages.ShowMessage(kAskInquiry, kStoreQuestion)) StoreChosen();
}

void SaveMeasurementWindow::AddSubject() {
    int before = list_.CurrentRow();
    SubjectEditWindow editor({context_.db, context_.messages, context_.playTone,
                              [this] { return context_.Now(); }},
                             SubjectEditMode::kAddFromSave, 0, context_.subject.Sex, this);
    editor.exec();
    if (editor.Added()) {
        context_.Tone(1);
        if (!panel_->Open()) return;
        list_.GotoNumber(editor.SavedNumber());
        panel_->ShowCurrent();
        panel_->CountLabel()->setText(Q(FormatCountLabel(list_.Count())));
        Choose(list_.Current(), true);
        if (context_.messages.ShowMessage(kAskInquiry, kStoreQuestion)) StoreChosen();
        return;
    }
    list_.SetCurrentRow(before);
    if (chosenKey_ != 0) {
        panel_->ShowCurrent();
        store_->setEnabled(true);
        panel_->View()->setFocus();
    } else {
        store_->setEnabled(false);
        panel_->SearchBox()->setFocus();
    }
}

}  // namespace olva::records
