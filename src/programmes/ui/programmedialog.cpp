#include "programmes/ui/programmedialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "store/database.h"
#include "records/failure.h"
#include "records/subjectrecord.h"
#include "widgets/captions.h"
#include "widgets/filedialogs.h"
#include "widgets/qtformat.h"
#include "widgets/screenfit.h"

namespace olva::programmes {
namespace {

// Every text field shows its full text as its hint.
void HintFollowsText(QLineEdit* edit) {
    QObject::connect(edit, &QLineEdit::textChanged, edit,
                     [edit](const QString& text) { edit->setToolTip(text); });
}

}  // namespace

ProgrammeDialog::ProgrammeDialog(ProgrammeEditor& editor, MessagePresenter& messages,
                                 LaunchFn launch, const ProgrammeFields& fields, bool isNew,
                                 QWidget* parent)
    : QDialog(parent),
      editor_(editor),
      messages_(messages),
      launch_(std::move(launch)),
      isNew_(isNew),
      pictureBytes_(fields.ProPict) {
    setWindowTitle("专家疗程异动");
    setModal(true);
    chooseFile = [this](FileKind kind) {
        const char* title = kind == FileKind::kProgram  ? "设定执行程序或功能"
                            : kind == FileKind::kPicture ? "选择照片"
                                                         : "设定参数或外部档案";
        return ChooseFileToOpen(this, title, QString(), kind);
    };

    number_ = new QLineEdit(Q(fields.ProNo), this);
    number_->setMaxLength(12);
    number_->setReadOnly(!isNew);
    name_ = new QLineEdit(Q(fields.ProName), this);
    name_->setMaxLength(24);
    for (QLineEdit* e : {number_, name_}) {
        HintFollowsText(e);
        e->setToolTip(e->text());
    }
    description_ = new QPlainTextEdit(Q(fields.ProData), this);

    auto* head = new QGridLayout;
    head->addWidget(new QLabel("疗程编号:", this), 0, 0);
    head->addWidget(number_, 0, 1);
    head->addWidget(new QLabel("(不得重复)", this), 0, 2);
    head->addWidget(new QLabel("疗程名称:", this), 1, 0);
    head->addWidget(name_, 1, 1, 1, 2);

    auto* descriptionBox = new QGroupBox("疗程说明", this);
    auto* descriptionLayout = new QVBoxLayout(descriptionBox);
    descriptionLayout->addWidget(description_);

    auto* pictureBox = new QGroupBox("照  片", this);
    picture_ = new QLabel(pictureBox);
    picture_->setFixedSize(200, 240);
    picture_->setFrameShape(QFrame::StyledPanel);
    picture_->setAlignment(Qt::AlignCenter);
    auto* change = new QPushButton("异  动", pictureBox);
    auto* clear = new QPushButton("X", pictureBox);
    ownSize_ = new QCheckBox("原图大小 (1 : 1 )", pictureBox);
    ownSize_->setChecked(fields.ProScal);
    auto* pictureButtons = new QHBoxLayout;
    pictureButtons->addWidget(change);
    pictureButtons->addWidget(clear);
    auto* pictureLayout = new QVBoxLayout(pictureBox);
    pictureLayout->addWidget(picture_);
    pictureLayout->addWidget(ownSize_);
    pictureLayout->addLayout(pictureButtons);
    connect(change, &QPushButton::clicked, this, [this] {
        const QString file = chooseFile(FileKind::kPicture);
        if (file.isEmpty()) return;
        // A file that cannot be read leaves the picture as it was and says why.
        if (!records::FailureReporter(messages_).Check(records::ReadFileBytes(
                file.toStdString(), pictureBytes_, records::FailedAction::kOpenPicture))) {
            return;
        }
        ShowPicture();
    });
    connect(clear, &QPushButton::clicked, this, [this] {
        pictureBytes_.clear();
        ShowPicture();
    });

    auto* programsBox = new QGroupBox(this);
    auto* grid = new QGridLayout(programsBox);
    grid->addWidget(new QLabel("说明", programsBox), 0, 1);
    grid->addWidget(new QLabel("执行功能程序", programsBox), 0, 2);
    grid->addWidget(new QLabel("参数与档案", programsBox), 0, 4);
    for (int k = 0; k < 4; ++k) {
        ticks_[k] = new QCheckBox("程序 " + QString::number(k + 1), programsBox);
        ticks_[k]->setChecked(fields.keyEnabled[k]);
        captions_[k] = new QLineEdit(Q(fields.ProScrp[k]), programsBox);
        programs_[k] = new QLineEdit(Q(fields.ProPrg[k]), programsBox);
        parameters_[k] = new QLineEdit(Q(fields.ProParm[k]), programsBox);
        for (QLineEdit* e : {captions_[k], programs_[k], parameters_[k]}) {
            e->setMaxLength(150);
            HintFollowsText(e);
            e->setToolTip(e->text());
        }
        auto* browseProgram = new QPushButton("...", programsBox);
        browseProgram->setFixedWidth(28);
        auto* browseParameter = new QPushButton("...", programsBox);
        browseParameter->setFixedWidth(28);
        tests_[k] = new QPushButton("测试", programsBox);
        QLineEdit* program = programs_[k];
        QLineEdit* parameter = parameters_[k];
        connect(browseProgram, &QPushButton::clicked, this,
                [this, program] { ChooseInto(program, FileKind::kProgram); });
        connect(browseParameter, &QPushButton::clicked, this,
                [this, parameter] { ChooseInto(parameter, FileKind::kAnyFile); });
        connect(tests_[k], &QPushButton::clicked, this, [this, program, parameter] {
            if (launch_) {
                launch_(records::TrimBlanks(S(program->text())),
                        records::TrimBlanks(S(parameter->text())));
            }
        });
        grid->addWidget(ticks_[k], k + 1, 0);
        grid->addWidget(captions_[k], k + 1, 1);
        grid->addWidget(programs_[k], k + 1, 2);
        grid->addWidget(browseProgram, k + 1, 3);
        grid->addWidget(parameters_[k], k + 1, 4);
        grid->addWidget(browseParameter, k + 1, 5);
        grid->addWidget(tests_[k], k + 1, 6);
    }

    save_ = new QPushButton("储存资料", this);
    leave_ = new QPushButton(Padded(kLeaveCaption, 2, 0), this);
    for (QPushButton* b : {save_, leave_}) {
        b->setAutoDefault(false);
        b->setMinimumSize(100, 30);
    }
    auto updateSave = [this] { save_->setEnabled(!records::TrimBlanks(S(number_->text())).empty()); };
    connect(number_, &QLineEdit::textChanged, this, updateSave);
    updateSave();
    connect(save_, &QPushButton::clicked, this, &ProgrammeDialog::Save);
    connect(leave_, &QPushButton::clicked, this, &QDialog::reject);

    auto* middle = new QHBoxLayout;
    middle->addWidget(descriptionBox, 1);
    middle->addWidget(pictureBox);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(save_);
    buttons->addWidget(leave_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addLayout(middle, 1);
    layout->addWidget(programsBox);
    layout->addLayout(buttons);
    FitToScreen(*this, QSize(860, 620));
    ShowPicture();
}

void ProgrammeDialog::ShowPicture() {
    QPixmap pixmap;
    if (!pictureBytes_.empty()) {
        pixmap.loadFromData(reinterpret_cast<const uchar*>(pictureBytes_.data()),
                            static_cast<uint>(pictureBytes_.size()));
    }
    picture_->setScaledContents(true);
    picture_->setPixmap(pixmap);
}

void ProgrammeDialog::ChooseInto(QLineEdit* edit, FileKind kind) {
    const QString file = chooseFile(kind);
    if (!file.isEmpty()) edit->setText(file);
}

ProgrammeFields ProgrammeDialog::Fields() const {
    ProgrammeFields f;
    f.ProNo = records::TrimBlanks(S(number_->text()));
    f.ProName = S(name_->text());
    f.ProData = S(description_->toPlainText());
    f.ProPict = pictureBytes_;
    f.ProScal = ownSize_->isChecked();
    for (int k = 0; k < 4; ++k) {
        f.keyEnabled[k] = ticks_[k]->isChecked();
        f.ProScrp[k] = S(captions_[k]->text());
        f.ProPrg[k] = S(programs_[k]->text());
        f.ProParm[k] = S(parameters_[k]->text());
    }
    return f;
}

void ProgrammeDialog::Save() {
    if (records::TrimBlanks(S(number_->text())).empty()) return;
    try {
        if (isNew_) {
            if (!editor_.SaveNewProgramme(Fields())) {
                number_->setFocus();
                return;
            }
        } else {
            editor_.SaveProgramme(Fields());
        }
    } catch (const store::DatabaseError& e) {
        records::FailureReporter(messages_).Report(e);
        return;
    }
    accept();
}

}  // namespace olva::programmes
