#include "records/ui/savemeasurementwindow.h"

#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "widgets/captions.h"
#include "widgets/qtformat.h"
#include "records/ui/subjecteditwindow.h"
#include "records/ui/subjectlistwidget.h"
#include "widgets/screenfit.h"

namespace olva::records {
namespace {

QLabel* ValueLabel(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setFrameShape(QFrame::StyledPanel);
    label->setMinimumWidth(120);
    return label;
}

}  // namespace

SaveMeasurementWindow::SaveMeasurementWindow(RecordsContext& context, QWidget* parent)
    : QDialog(parent), context_(context), session_(context, *this) {
    setWindowTitle("经络能量资料储存");
    setModal(true);
    panel_ = new SubjectListWidget(session_.Subjects(), [this] { return context_.Now(); }, this);
    number_ = ValueLabel(this);
    name_ = ValueLabel(this);
    birth_ = ValueLabel(this);
    sex_ = ValueLabel(this);
    add_ = new QPushButton("新增受测者", this);
    store_ = new QPushButton("储存数据", this);
    leave_ = new QPushButton(kLeaveCaption, this);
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
    FitToScreen(*this, QSize(1000, 600));

    connect(panel_, &SubjectListWidget::CurrentChanged, this, [this] { session_.SubjectMoved(); });
    connect(panel_, &SubjectListWidget::RowDoubleClicked, this,
            &SaveMeasurementWindow::RowDoubleClicked);
    connect(store_, &QPushButton::clicked, this, &SaveMeasurementWindow::StoreChosen);
    connect(add_, &QPushButton::clicked, this, &SaveMeasurementWindow::AddSubject);
    connect(leave_, &QPushButton::clicked, this, &QDialog::reject);

    // Opening: the list goes to the current subject when it has one.
    panel_->SearchBox()->clear();
    panel_->SetErrorHandler([this](const std::exception& e) { context_.Failures().Report(e); });
    opened_ = session_.Open();
}

void SaveMeasurementWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FocusSearch(session_.SearchFirst());
}

void SaveMeasurementWindow::ShowSubjectList(SubjectListChange change) { panel_->Show(change); }

void SaveMeasurementWindow::ClearListMark() { panel_->View()->selectionModel()->clear(); }

void SaveMeasurementWindow::ShowCount(const std::string& text) {
    panel_->CountLabel()->setText(Q(text));
}

void SaveMeasurementWindow::ShowChosen(const SubjectRecord* s, bool sexWithout) {
    number_->setText(s ? Q(s->CustNo) : QString());
    name_->setText(s ? Q(s->Name) : QString());
    birth_->setText(s && s->DBirth > 0 ? ShortDateText(s->DBirth) : QString());
    const bool male = s ? s->Sex : sexWithout;
    sex_->setText(male ? "男性" : "女性");
}

void SaveMeasurementWindow::SetStoreEnabled(bool enabled) { store_->setEnabled(enabled); }

void SaveMeasurementWindow::FocusSearch(bool search) {
    if (search) {
        panel_->SearchBox()->setFocus();
    } else {
        panel_->View()->setFocus();
    }
}

void SaveMeasurementWindow::StoreChosen() { session_.StoreChosen(); }

void SaveMeasurementWindow::RowDoubleClicked() { session_.RowDoubleClicked(); }

void SaveMeasurementWindow::AddSubject() {
    const int before = session_.Subjects().CurrentRow();
    SubjectEditWindow editor({context_.db, context_.messages, context_.playTone,
                              [this] { return context_.Now(); }},
                             SubjectEditMode::kAddFromSave, 0, context_.subject.Sex, this);
    editor.exec();
    session_.SubjectEditorClosed(editor.Added(), editor.SavedNumber(), before);
}

}  // namespace olva::records
