#include "app/ui/messagewindow.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFrame>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "app/ui/messageicons.h"
#include "app/ui/messagewrap.h"

namespace olva {
namespace {

constexpr int kIconSizePx = 48;
constexpr int kTextWidthPx = 300;
// A long text widens the window, and past this share of the screen it scrolls.
constexpr double kMaxScreenWidthShare = 0.6;
constexpr double kMaxScreenHeightShare = 0.6;
constexpr int kWidenStepPx = 60;
// The window's margins, the icon and the space beside it.
constexpr int kMarginsPx = 18 + 18;
constexpr int kIconSpacingPx = 16;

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

QStringList MessageWindow::shownLines() const {
    return textArea_->toPlainText().split(QLatin1Char('\n'));
}

void MessageWindow::Prepare(int kind, const QString& text) {
    // An unknown kind is shown as an important notice rather than not at all.
    kind_ = (kind >= kAskInquiry && kind <= kInformImportant) ? kind : kInformImportant;
    const bool asks = kind_ <= kAskImportant;
    fading_ = false;
    fadeTimer_.stop();
    if (CanFade() && windowOpacity() < 1.0) setWindowOpacity(1.0);
    setResult(Rejected);
    setWindowTitle(TitleForKind(kind_));

    text_ = text;
    LayOutText();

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

void MessageWindow::LayOutText() {
    QScreen* target = screen() != nullptr ? screen() : QGuiApplication::primaryScreen();
    const QRect available = target != nullptr ? target->availableGeometry() : QRect(0, 0, 1024, 768);
    QTextDocument* document = textArea_->document();
    const int slack = 2 * static_cast<int>(document->documentMargin()) + 4;
    const int scrollBarWidth = textArea_->verticalScrollBar()->sizeHint().width();
    const int besideText = kMarginsPx + kIconSizePx + kIconSpacingPx + 2 * textArea_->frameWidth() +
                           slack + scrollBarWidth;
    const int maxWidth = std::max(
        kTextWidthPx, static_cast<int>(available.width() * kMaxScreenWidthShare) - besideText);
    const int maxHeight =
        std::max(4 * kIconSizePx, static_cast<int>(available.height() * kMaxScreenHeightShare));

    const QFontMetrics metrics(textArea_->font());
    const TextWidthFn widthOf = [&metrics](const QString& s) { return metrics.horizontalAdvance(s); };
    const auto heightFor = [&](const QStringList& lines) {
        return static_cast<int>(lines.size()) * metrics.lineSpacing() +
               2 * static_cast<int>(document->documentMargin());
    };
    // A text that would be taller than a third of the room, or holds a run that cannot
    // break (a long number), widens the window step by step, up to its share of the screen.
    int width = std::clamp(WidestUnbreakableRun(text_, widthOf), kTextWidthPx, maxWidth);
    QStringList lines = WrapMessageText(text_, width, widthOf);
    while (heightFor(lines) > maxHeight / 3 && width < maxWidth) {
        width = std::min(maxWidth, width + kWidenStepPx);
        lines = WrapMessageText(text_, width, widthOf);
    }

    textArea_->setPlainText(lines.join(QLatin1Char('\n')));
    QTextCursor cursor(document);
    cursor.select(QTextCursor::Document);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    cursor.mergeBlockFormat(centred);
    QTextFrameFormat rootFormat = document->rootFrame()->frameFormat();
    rootFormat.setTopMargin(document->documentMargin());
    document->rootFrame()->setFrameFormat(rootFormat);
    // The lines were measured to fit; the slack keeps Qt from breaking them again.
    document->setTextWidth(width + slack);
    const int textHeight =
        static_cast<int>(document->size().height()) + 2 * textArea_->frameWidth() + 4;
    const bool scrolls = textHeight > maxHeight;
    textArea_->setVerticalScrollBarPolicy(scrolls ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    textArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const int scrollBar = scrolls ? scrollBarWidth : 0;
    textArea_->setFixedWidth(width + slack + 2 * textArea_->frameWidth() + scrollBar);
    textArea_->setFixedHeight(std::clamp(textHeight, kIconSizePx, maxHeight));
    // A short text sits level with the middle of the icon.
    rootFormat.setTopMargin(document->documentMargin() +
                            std::max(0, (kIconSizePx - textHeight) / 2));
    document->rootFrame()->setFrameFormat(rootFormat);
    textArea_->verticalScrollBar()->setValue(0);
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
