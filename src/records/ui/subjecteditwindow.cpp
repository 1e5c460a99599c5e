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
#include <algorithm>

#include "records/ui/typeddateedit.h"
#include "widgets/captions.h"
#include "widgets/qtformat.h"
#include "widgets/screenfit.h"

namespace olva::records {
namespace {

// The limit counts characters (not UTF-16 units) and applies to what the user types; a
// longer stored value is shown whole and stays as it is unless it is edited.
QLineEdit* Input(SubjectInput input, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    const int maxChars = SubjectInputLimit(input);
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit, maxChars](const QString& text) {
        const QList<uint> characters = text.toUcs4();
        if (characters.size() <= maxChars) return;
        const int cursor = edit->cursorPosition();
        const QString cut =
            QString::fromUcs4(reinterpret_cast<const char32_t*>(characters.constData()), maxChars);
        edit->setText(cut);
        edit->setCursorPosition(std::min(cursor, static_cast<int>(cut.size())));
    });
    return edit;
}

}  // namespace

SubjectEditWindow::SubjectEditWindow(SubjectEditContext context, SubjectEditMode mode,
                                     std::int64_t subjectKey, bool defaultMale, QWidget* parent)
    : QDialog(parent),
      context_(std::move(context)),
      session_(context_, *this, mode, subjectKey, defaultMale) {
    setWindowTitle(Q(session_.Title()));
    setModal(true);

    number_ = Input(SubjectInput::kNumber, this);
    name_ = Input(SubjectInput::kName, this);
    birthBox_ = new QCheckBox(this);
    birth_ = new TypedDateEdit(this);
    address_ = Input(SubjectInput::kAddress, this);
    email_ = Input(SubjectInput::kEmail, this);
    tel_ = Input(SubjectInput::kTel, this);
    mobile_ = Input(SubjectInput::kMobile, this);
    fax_ = Input(SubjectInput::kFax, this);
    male_ = new QRadioButton("男 性", this);
    female_ = new QRadioButton("女 性", this);
    auto* sexGroup = new QButtonGroup(this);
    sexGroup->addButton(male_);
    sexGroup->addButton(female_);
    remarks_ = new QPlainTextEdit(this);
    save_ = new QPushButton("储  存", this);
    leave_ = new QPushButton(kLeaveCaption, this);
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
    FitToScreen(*this, QSize(520, 480));

    opened_ = session_.Open();
    if (!opened_) return;  // the message said why
    ShowForm(session_.Form());
    status_->setText(Q(session_.StatusText()));
    save_->setEnabled(SubjectEditSession::CanSave(S(number_->text())));

    connect(number_, &QLineEdit::textChanged, this, [this](const QString& text) {
        save_->setEnabled(SubjectEditSession::CanSave(S(text)));
    });
    connect(birthBox_, &QCheckBox::toggled, this, &SubjectEditWindow::BirthBoxToggled);
    connect(save_, &QPushButton::clicked, this, &SubjectEditWindow::Save);
    connect(leave_, &QPushButton::clicked, this, [this] {
        session_.Leave();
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

void SubjectEditWindow::ShowForm(const SubjectForm& form) {
    number_->setText(Q(form.texts.number));
    name_->setText(Q(form.texts.name));
    address_->setText(Q(form.texts.address));
    email_->setText(Q(form.texts.email));
    tel_->setText(Q(form.texts.tel));
    mobile_->setText(Q(form.texts.mobile));
    fax_->setText(Q(form.texts.fax));
    remarks_->setPlainText(Q(form.texts.remarks));
    (form.male ? male_ : female_)->setChecked(true);
    birth_->setDate(ToQDate(form.birthDate));
    birth_->setEnabled(form.birthGiven);
    birthBox_->setChecked(form.birthGiven);
    session_.Shown(Texts());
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
                if (session_.UntickOnEnter(FromQDate(birth_->date()))) {
                    birthBox_->setChecked(false);
                }
                address_->setFocus();
            } else {
                FocusNextInput(widget);
            }
            return true;  // Enter never presses a button here
        }
    }
    return QDialog::eventFilter(watched, event);
}

SubjectTexts SubjectEditWindow::Texts() const {
    return {S(number_->text()), S(name_->text()),   S(address_->text()),
            S(email_->text()),  S(tel_->text()),    S(mobile_->text()),
            S(fax_->text()),    S(remarks_->toPlainText())};
}

void SubjectEditWindow::Save() {
    SubjectEntry entry;
    entry.texts = Texts();
    entry.male = male_->isChecked();
    entry.birthGiven = birthBox_->isChecked();
    if (const std::optional<QDate> birth = birth_->TypedDate()) entry.birthDate = FromQDate(*birth);
    entry.birthText = S(birth_->Text());
    session_.Save(entry);
}

void SubjectEditWindow::ShowNumber(const std::string& number) { number_->setText(Q(number)); }

void SubjectEditWindow::Focus(SubjectInput input) {
    switch (input) {
        case SubjectInput::kNumber:
            number_->setFocus();
            break;
        case SubjectInput::kBirth:
            birth_->setFocus();
            break;
        default:
            break;
    }
}

}  // namespace olva::records
