#include "records/ui/subjecteditwindow.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "records/subjectedit.h"
#include "widgets/qtformat.h"

namespace olva::records {
namespace {

constexpr char kEditStatus[] = "修改受测者基本数据，确认后请将数据储存。";
constexpr char kAddStatus[] =
    "新增受测者数据，编号及性别部分务必输入，其他部分则不限定。确认后请将数据储存。";

QLineEdit* Input(int maxChars, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setMaxLength(maxChars);
    return edit;
}

}  // namespace

SubjectEditWindow::SubjectEditWindow(SubjectEditContext context, SubjectEditMode mode,
                                     std::int64_t subjectKey, bool defaultMale, QWidget* parent)
    : QDialog(parent), context_(std::move(context)), mode_(mode), subjectKey_(subjectKey) {
    setWindowTitle(mode == SubjectEditMode::kEdit ? "受测者数据修改" : "受测者资料新增");
    setModal(true);

    number_ = Input(15, this);
    name_ = Input(20, this);
    birthBox_ = new QCheckBox(this);
    birth_ = new QDateEdit(this);
    birth_->setCalendarPopup(true);
    birth_->setDisplayFormat(DisplayLocale().dateFormat(QLocale::ShortFormat));
    address_ = Input(50, this);
    email_ = Input(50, this);
    tel_ = Input(30, this);
    mobile_ = Input(30, this);
    fax_ = Input(30, this);
    male_ = new QRadioButton("男 性", this);
    female_ = new QRadioButton("女 性", this);
    auto* sexGroup = new QButtonGroup(this);
    sexGroup->addButton(male_);
    sexGroup->addButton(female_);
    remarks_ = new QPlainTextEdit(this);
    save_ = new QPushButton("储  存", this);
    leave_ = new QPushButton("离  开", this);
    status_ = new QLabel(this);
    status_->setWordWrap(true);
    status_->setFrameShape(QFrame::StyledPanel);

    auto* grid = new QGridLayout;
    int row = 0;
    auto addRow = [&](const char* label, QWidget* input, QWidget* extra = nullptr) {
        grid->addWidget(new QLabel(QString::fromUtf8(label), this), row, 0);
        grid->addWidget(input, row, 1);
        if (extra) grid->addWidget(extra, row, 2);
        ++row;
    };
    auto* required = new QLabel("(请务必输入)", this);
    required->setStyleSheet("color: rgb(255,0,0);");
    addRow("编号", number_, required);
    addRow("姓名", name_);
    auto* birthRow = new QWidget(this);
    auto* birthLayout = new QHBoxLayout(birthRow);
    birthLayout->setContentsMargins(0, 0, 0, 0);
    birthLayout->addWidget(birthBox_);
    birthLayout->addWidget(birth_, 1);
    addRow("生日", birthRow);
    addRow("地址", address_);
    addRow("E-Mail", email_);
    addRow("电话", tel_);
    addRow("移动", mobile_);
    addRow("传真", fax_);
    auto* sexRow = new QWidget(this);
    auto* sexLayout = new QHBoxLayout(sexRow);
    sexLayout->setContentsMargins(0, 0, 0, 0);
    sexLayout->addWidget(male_);
    sexLayout->addWidget(female_);
    sexLayout->addStretch(1);
    addRow("性别", sexRow);
    grid->addWidget(new QLabel("备注栏", this), row, 0, Qt::AlignTop);
    grid->addWidget(remarks_, row, 1, 1, 2);
    grid->setColumnStretch(1, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(save_);
    buttons->addWidget(leave_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid, 1);
    layout->addWidget(status_);
    layout->addLayout(buttons);
    resize(520, 480);

    QDate today = ToQDate(context_.now());
    defaultDate_ = today;
    birth_->setDate(today);
    birth_->setEnabled(false);
    birthBox_->setChecked(false);
    if (mode_ == SubjectEditMode::kEdit) {
        SubjectRecord s = ReadSubject(context_.db, subjectKey_);
        oldNumber_ = TrimBlanks(s.CustNo);
        number_->setText(Q(s.CustNo));
        name_->setText(Q(s.Name));
        address_->setText(Q(s.Addr));
        email_->setText(Q(s.EMail));
        tel_->setText(Q(s.Tel));
        mobile_->setText(Q(s.Tel2));
        fax_->setText(Q(s.Tel3));
        (s.Sex ? male_ : female_)->setChecked(true);
        remarks_->setPlainText(Q(s.Memo));
        if (s.DBirth > kNoBirthDateLimit) {
            birth_->setDate(ToQDate(s.DBirth));
            birth_->setEnabled(true);
            birthBox_->setChecked(true);
        }
        status_->setText(kEditStatus);
    } else {
        (defaultMale ? male_ : female_)->setChecked(true);
        status_->setText(kAddStatus);
    }
    save_->setEnabled(!number_->text().trimmed().isEmpty());

    connect(number_, &QLineEdit::textChanged, this,
            [this](const QString& text) { save_->setEnabled(!text.trimmed().isEmpty()); });
    connect(birthBox_, &QCheckBox::toggled, this, &SubjectEditWindow::BirthBoxToggled);
    connect(save_, &QPushButton::clicked, this, &SubjectEditWindow::Save);
    connect(leave_, &QPushButton::clicked, this, [this] {
        added_ = false;
        reject();
    });
    for (QWidget* w : std::initializer_list<QWidget*>{number_, name_, birth_, address_, email_,
                                                      tel_, mobile_, fax_, male_, female_}) {
        w->installEventFilter(this);
    }
    save_->setAutoDefault(false);
    leave_->setAutoDefault(false);
    number_->setFocus();
}

void SubjectEditWindow::BirthBoxToggled(bool checked) { birth_->setEnabled(checked); }

void SubjectEditWindow::FocusNextInput(QWidget* from) {
    QWidget* order[] = {number_, name_, birth_, address_, email_, tel_, mobile_, fax_, male_};
    for (std::size_t i = 0; i + 1 < std::size(order); ++i) {
        if (order[i] == from) {
            QWidget* next = order[i + 1];
            if (next == birth_ && !birth_->isEnabled()) next = address_;
            next->setFocus();
            return;
        }
    }
    if (from == male_ || from == female_) remarks_->setFocus();
}

bool SubjectEditWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            auto* widget = static_cast<QWidget*>(watched);
            if (widget == name_) {
                birthBox_->setChecked(true);
                birth_->setFocus();
            } else if (widget == birth_) {
                if (birth_->date() == defaultDate_) birthBox_->setChecked(false);
                address_->setFocus();
            } else {
                FocusNextInput(widget);
            }
            return true;  // Enter never presses a button here
        }
    }
    return QDialog::eventFilter(watched, event);
}

void SubjectEditWindow::Save() {
    SubjectFields f;
    f.CustNo = S(number_->text());
    f.Name = S(name_->text());
    f.Sex = male_->isChecked();
    f.DBirth = birthBox_->isChecked() ? FromQDate(birth_->date()) : 0.0;
    f.Addr = S(address_->text());
    f.EMail = S(email_->text());
    f.Tel = S(tel_->text());
    f.Tel2 = S(mobile_->text());
    f.Tel3 = S(fax_->text());
    f.Memo = S(remarks_->toPlainText());
    SubjectSaveResult result;
    try {
        result = mode_ == SubjectEditMode::kEdit ? UpdateSubject(context_.db, subjectKey_, f)
                                                 : AddSubject(context_.db, f);
    } catch (const DatabaseError& e) {
        context_.messages.ShowMessage(kInformImportant, e.what());
        return;
    }
    switch (result.status) {
        case SubjectSaveStatus::kEmptyNumber:
            number_->setFocus();
            return;
        case SubjectSaveStatus::kDuplicate:
            if (context_.playTone) context_.playTone(1);
            context_.messages.ShowMessage(kInformAttention,
                                          DuplicateNumberMessage(result.duplicateName));
            if (mode_ == SubjectEditMode::kEdit) number_->setText(Q(oldNumber_));
            number_->setFocus();
            return;
        case SubjectSaveStatus::kSaved:
            break;
    }
    savedKey_ = result.rowKey;
    savedNumber_ = TrimBlanks(f.CustNo);
    added_ = mode_ != SubjectEditMode::kEdit;
    accept();
}

}  // namespace olva::records
