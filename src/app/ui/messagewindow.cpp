#include "app/ui/messagewindow.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFrame>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "app/ui/messageicons.h"

namespace olva {
namespace {

constexpr int kIconSizePx = 48;
constexpr int kTextWidthPx = 300;
constexpr int kMaxTextHeightPx = 320;

QString TitleForKind(int kind) {
    switch (IconGroupForKind(kind)) {
        case MessageIconGroup::kInquiry:
            return QStringLiteral("询问信息");
        case MessageIconGroup::kAttention:
            return QStringLiteral("注意");
        case MessageIconGroup::kImportant:
            break;
    }
    return QStringLiteral("重要信息");
}

// Platforms without a window manager cannot fade and only warn about it.
bool CanFade() {
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

}  // namespace

int MessageFadeOpacity(int elapsedMs) {
    if (elapsedMs <= 0) return 255;
    if (elapsedMs >= kMessageFadeMs) return 0;
    return static_cast<int>(
        std::lround((kMessageFadeMs - elapsedMs) / static_cast<double>(kMessageFadeMs) * 255.0));
}

MessageWindow::MessageWindow(QWidget* parent) : QDialog(parent) {
    setModal(true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setMinimumWidth(380);

    textArea_ = new QTextEdit(this);
    textArea_->setReadOnly(true);
    textArea_->setFrameShape(QFrame::NoFrame);
    textArea_->setFocusPolicy(Qt::NoFocus);
    textArea_->setTextInteractionFlags(Qt::NoTextInteraction);
    textArea_->viewport()->setAutoFillBackground(false);
    textArea_->setStyleSheet(QStringLiteral("QTextEdit { background: transparent; }"));
    QFont textFont = textArea_->font();
    textFont.setPointSizeF(textFont.pointSizeF() * 1.15);
    textArea_->setFont(textFont);
    textArea_->setMinimumWidth(kTextWidthPx);

    auto* iconColumn = new QVBoxLayout;
    const MessageIconGroup groups[] = {MessageIconGroup::kInquiry, MessageIconGroup::kAttention,
                                       MessageIconGroup::kImportant};
    for (std::size_t i = 0; i < icons_.size(); ++i) {
        icons_[i] = new QLabel(this);
        icons_[i]->setPixmap(DrawMessageIcon(groups[i], kIconSizePx, devicePixelRatioF()));
        icons_[i]->setFixedSize(kIconSizePx, kIconSizePx);
        icons_[i]->hide();
        iconColumn->addWidget(icons_[i]);
    }
    iconColumn->addStretch();

    auto* body = new QHBoxLayout;
    body->setSpacing(16);
    body->addLayout(iconColumn);
    body->addWidget(textArea_, 1, Qt::AlignVCenter);

    yes_ = new QPushButton(QStringLiteral("是"), this);
    no_ = new QPushButton(QStringLiteral("否"), this);
    ok_ = new QPushButton(QStringLiteral("确  定"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {yes_, no_, ok_}) {
        b->setMinimumWidth(88);
        buttons->addWidget(b);
    }
    buttons->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 18, 18, 14);
    layout->setSpacing(16);
    layout->addLayout(body, 1);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(yes_, &QPushButton::clicked, this, &QDialog::accept);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(no_, &QPushButton::clicked, this, &QDialog::reject);

    repaintTimer_.setInterval(kMessageRepaintMs);
    connect(&repaintTimer_, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    fadeTimer_.setInterval(15);
    connect(&fadeTimer_, &QTimer::timeout, this, &MessageWindow::FadeStep);

    Prepare(kInformImportant, QString());
}

QString MessageWindow::text() const { return textArea_->toPlainText(); }

void MessageWindow::Prepare(int kind, const QString& text) {
    // An unknown kind is shown as an important notice rather than not at all.
    kind_ = (kind >= kAskInquiry && kind <= kInformImportant) ? kind : kInformImportant;
    const bool asks = kind_ <= kAskImportant;
    fading_ = false;
    fadeTimer_.stop();
    if (CanFade() && windowOpacity() < 1.0) setWindowOpacity(1.0);
    setResult(Rejected);
    setWindowTitle(TitleForKind(kind_));

    textArea_->setPlainText(text);
    QTextCursor cursor(textArea_->document());
    cursor.select(QTextCursor::Document);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    cursor.mergeBlockFormat(centred);
    // The text area is as tall as its text (long texts scroll), so short notices stay
    // compact.
    QTextDocument* document = textArea_->document();
    QTextFrameFormat rootFormat = document->rootFrame()->frameFormat();
    rootFormat.setTopMargin(document->documentMargin());
    document->rootFrame()->setFrameFormat(rootFormat);
    document->setTextWidth(kTextWidthPx);
    const int textHeight =
        static_cast<int>(document->size().height()) + 2 * textArea_->frameWidth() + 4;
    textArea_->setFixedHeight(std::clamp(textHeight, kIconSizePx, kMaxTextHeightPx));
    // A short text sits level with the middle of the icon.
    rootFormat.setTopMargin(document->documentMargin() +
                            std::max(0, (kIconSizePx - textHeight) / 2));
    document->rootFrame()->setFrameFormat(rootFormat);

    const auto group = static_cast<std::size_t>(IconGroupForKind(kind_));
    for (std::size_t i = 0; i < icons_.size(); ++i) icons_[i]->setVisible(i == group);

    yes_->setVisible(asks);
    no_->setVisible(asks);
    ok_->setVisible(!asks);
    for (QPushButton* b : {yes_, no_, ok_}) {
        b->setEnabled(true);
        b->setDefault(false);
        b->setAutoDefault(false);
    }
    QPushButton* focused = asks ? yes_ : ok_;
    focused->setDefault(true);
    focused->setFocus(Qt::OtherFocusReason);
    adjustSize();
}

bool MessageWindow::ShowMessage(int kind, const std::string& text) {
    // A message asked for while this one is open gets a window of its own.
    if (isVisible()) {
        MessageWindow nested(parentWidget());
        return nested.ShowMessage(kind, text);
    }
    Prepare(kind, QString::fromStdString(text));
    return exec() == Accepted;
}

void MessageWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    CentreOnScreen();
    (kind_ <= kAskImportant ? yes_ : ok_)->setFocus(Qt::OtherFocusReason);
    repaintTimer_.start();
}

void MessageWindow::hideEvent(QHideEvent* event) {
    repaintTimer_.stop();
    QDialog::hideEvent(event);
}

void MessageWindow::CentreOnScreen() {
    QScreen* target = screen() != nullptr ? screen() : QGuiApplication::primaryScreen();
    if (target == nullptr) return;
    QRect frame = frameGeometry();
    frame.moveCenter(target->availableGeometry().center());
    move(frame.topLeft());
}

void MessageWindow::done(int result) {
    if (fading_) return;  // a second press while fading changes nothing
    if (!isVisible()) {
        QDialog::done(result);
        return;
    }
    fading_ = true;
    pendingResult_ = result;
    for (QPushButton* b : {yes_, no_, ok_}) b->setEnabled(false);
    fadeClock_.start();
    fadeTimer_.start();
}

void MessageWindow::FadeStep() {
    const int elapsedMs = static_cast<int>(fadeClock_.elapsed());
    if (CanFade()) setWindowOpacity(MessageFadeOpacity(elapsedMs) / 255.0);
    if (elapsedMs < kMessageFadeMs) return;
    fadeTimer_.stop();
    for (QLabel* icon : icons_) icon->hide();
    for (QPushButton* b : {yes_, no_, ok_}) b->hide();
    fading_ = false;
    QDialog::done(pendingResult_);
}

}  // namespace olva
