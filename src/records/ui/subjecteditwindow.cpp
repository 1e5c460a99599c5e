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

#include "store/errortext.h"
#include "records/subjectedit.h"
#include "records/ui/typeddateedit.h"
#include "widgets/qtformat.h"
#include "widgets/screenfit.h"

namespace olva::records {
namespace {

constexpr char kEditStatus[] = "修改受测者基本数据，确认后请将数据储存。";
constexpr char kAddStatus[] =
    "新增受测者数据，编号及性别部分务必输入，其他部分则不限定。确认后请将数据储存。";

// The limit counts characters (not UTF-16 units) and applies to what the user types; a
// longer stored value is shown whole and stays as it is unless it is edited.
QLineEdit* Input(int maxChars, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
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
    : QDialog(parent), context_(std::move(context)), mode_(mode), subjectKey_(subjectKey) {
    setWindowTitle(mode == SubjectEditMode::kEdit ? "受测者数据修改" : "受测者资料新增");
    setModal(true);

    number_ = Input(15, this);
    name_ = Input(20, this);
    birthBox_ = new QCheckBox(this);
    birth_ = new TypedDateEdit(this);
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
    FitToScreen(*this, QSize(520, 480));

    QDate today = ToQDate(context_.now());
    defaultDate_ = today;
    birth_->setDate(today);
    birth_->setEnabled(false);
    birthBox_->setChecked(false);
    if (mode_ == SubjectEditMode::kEdit) {
        SubjectRecord s;
        try {
            s = ReadSubject(context_.db, subjectKey_);
        } catch (const store::DatabaseError& e) {
            // The window does not open; the message says why.
            context_.messages.ShowMessage(kInformImportant, store::DatabaseErrorMessage(e));
            opened_ = false;
            return;
        }
        loaded_ = s;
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
        for (QLineEdit* input : {number_, name_, address_, email_, tel_, mobile_, fax_}) {
            shown_.insert(input, input->text());
        }
        shown_.insert(remarks_, remarks_->toPlainText());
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
    const bool editing = mode_ == SubjectEditMode::kEdit;
    // A field that still shows what was read goes back exactly as it was read.
    const auto text = [&](QLineEdit* input, const std::string& stored) {
        return editing && input->text() == shown_.value(input) ? stored : S(input->text());
    };
    SubjectFields f;
    f.CustNo = text(number_, loaded_.CustNo);
    f.Name = text(name_, loaded_.Name);
    f.Sex = male_->isChecked();
    f.Addr = text(address_, loaded_.Addr);
    f.EMail = text(email_, loaded_.EMail);
    f.Tel = text(tel_, loaded_.Tel);
    f.Tel2 = text(mobile_, loaded_.Tel2);
    f.Tel3 = text(fax_, loaded_.Tel3);
    f.Memo = editing && remarks_->toPlainText() == shown_.value(remarks_)
                 ? loaded_.Memo
                 : S(remarks_->toPlainText());
    f.DBirth = 0.0;
    if (birthBox_->isChecked()) {
        const std::optional<QDate> birth = birth_->TypedDate();
        if (!birth) {
            context_.messages.ShowMessage(
                kInformAttention, "生日「" + S(birth_->Text()) + "」不是正确的日期，请重新输入。");
            birth_->setFocus();
            return;
        }
        f.DBirth = FromQDate(*birth);
    }
    SubjectSaveResult result;
    try {
        result = editing ? UpdateSubject(context_.db, subjectKey_, f) : AddSubject(context_.db, f);
    } catch (const store::FieldSizeError& e) {
        context_.messages.ShowMessage(kInformAttention, e.what());
        return;
    } catch (const std::exception& e) {
        context_.messages.ShowMessage(kInformImportant, store::DatabaseErrorMessage(e));
        return;
    }
    switch (result.status) {
        case SubjectSaveStatus::kEmptyNumber:
            number_->setFocus();
            return;
        case SubjectSaveStatus::kDuplicate:
            if (context_.playTone) context_.playTone(ToneKind::kNotice);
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
