#include "analysis/ui/programmespage.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

#include "display/analysisdisplay.h"
#include "analysis/ui/textpanel.h"

namespace olva {

ProgrammesPage::ProgrammesPage(QWidget* parent) : QWidget(parent) {
    auto* group = new QGroupBox("疗程项目", this);
    group->setFixedWidth(240);
    list_ = new QListWidget(group);
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(list_);

    description_ = new TextPanel("疗程说明", this);
    paste_ = new PasteButtons({description_}, this);

    auto* pictureBox = new QGroupBox(this);
    pictureBox->setFixedWidth(300);
    picture_ = new QLabel(pictureBox);
    picture_->setAlignment(Qt::AlignCenter);
    // A fixed frame: a picture at its own size is cut at the frame, never widens the page.
    picture_->setFixedSize(276, 330);
    picture_->setFrameShape(QFrame::StyledPanel);
    pictureMode_ = new QLabel(pictureBox);
    pictureModeWords_ = new QLabel(pictureBox);
    auto* modeRow = new QHBoxLayout;
    modeRow->addWidget(pictureMode_);
    modeRow->addWidget(pictureModeWords_, 1);
    auto* keysRow = new QHBoxLayout;
    keysRow->addWidget(new QLabel("自订功能键：", pictureBox));
    for (int k = 1; k <= 4; ++k) {
        auto* key = new QPushButton(QString::number(k), pictureBox);
        key->setAutoDefault(false);
        key->setFixedWidth(40);
        key->setEnabled(false);
        connect(key, &QPushButton::clicked, this, [this, k] { emit customKeyPressed(k); });
        keys_[k - 1] = key;
        keysRow->addWidget(key);
    }
    keysRow->addStretch(1);
    auto* pictureLayout = new QVBoxLayout(pictureBox);
    pictureLayout->addWidget(picture_, 0, Qt::AlignHCenter);
    pictureLayout->addLayout(modeRow);
    pictureLayout->addStretch(1);
    pictureLayout->addLayout(keysRow);

    noProgramme_ = new QLabel(QString::fromUtf8(kNoUserProgrammeText.data(),
                                                static_cast<int>(kNoUserProgrammeText.size())),
                              this);
    noProgramme_->setWordWrap(true);
    noProgramme_->setFrameShape(QFrame::StyledPanel);
    noProgramme_->setMargin(8);
    noProgramme_->setStyleSheet("color: rgb(0,0,128); background: rgb(255,255,225);");

    auto* middle = new QVBoxLayout;
    middle->addWidget(noProgramme_);
    middle->addWidget(description_, 1);
    middle->addWidget(paste_);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(middle, 1);
    layout->addWidget(pictureBox);

    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0) emit programmeChosen(row);
    });
    connect(paste_, &PasteButtons::pasted, this, &ProgrammesPage::pasted);
    SetProgrammes({});
}

void ProgrammesPage::SetProgrammes(const QStringList& names) {
    const QSignalBlocker block(list_);
    list_->clear();
    list_->addItems(names);
    if (names.isEmpty()) {
        // Not a blank page: the note says why nothing is listed and where programmes are
        // written.
        noProgramme_->show();
        description_->Clear();
        picture_->clear();
        picture_->hide();
        pictureMode_->clear();
        pictureModeWords_->clear();
        for (QPushButton* key : keys_) key->setEnabled(false);
        paste_->Refresh();
        return;
    }
    noProgramme_->hide();
    list_->setCurrentRow(0);
    emit programmeChosen(0);
}

}  // namespace olva

namespace olva {

void ProgrammesPage::ShowProgramme(const QString& description, const QPixmap& picture,
                                   bool ownSize, const std::array<KeyState, 4>& keys) {
    description_->Clear();
    description_->Text()->setPlainText(description);
    picture_->setScaledContents(!ownSize);
    picture_->setPixmap(picture);
    picture_->show();
    pictureMode_->setText(ownSize ? "Scale" : "Fit");
    const std::string_view words = ownSize ? kPictureOwnSizeWords : kPictureFittedWords;
    pictureModeWords_->setText(QString::fromUtf8(words.data(), static_cast<int>(words.size())));
    for (int k = 0; k < 4; ++k) {
        keys_[k]->setEnabled(keys[k].enabled);
        keys_[k]->setToolTip(keys[k].hint);
    }
    paste_->Refresh();
}

}  // namespace olva
