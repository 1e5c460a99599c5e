#include "measuring/ui/readingspanel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QRadialGradient>

#include "measuring/ui/instrumentdialog.h"

namespace olva::measuring {
namespace {

QLabel* Caption(const char* text, QWidget* parent) {
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

constexpr qint64 kFrameMs = 40;

}  // namespace

QColor ToQColor(Colour colour) { return QColor(colour.r, colour.g, colour.b); }

void ReadingsPanel::SetLed(LedState state) {
    led_ = state;
    switch (state) {
        case LedState::kOff: lamp_->SetColour(QColor()); break;
        case LedState::kWaiting: lamp_->SetColour(QColor(0, 230, 0)); break;
        case LedState::kMeasuring: lamp_->SetColour(QColor(240, 0, 0)); break;
        case LedState::kDone: lamp_->SetColour(QColor(0, 110, 0)); break;
    }
    lamp_->SetBlinking(state == LedState::kWaiting, 200);
}

ReadingsPanel::ReadingsPanel(QWidget* parent) : QWidget(parent) {
    reading_ = Display(this, 92, 30, 20);
    compensated_ = Display(this, 92, 30, 20);
    progress_ = Display(this, 92, 30, 20);
    quality_ = Display(this, 92, 30, 20);
    timeBar_ = new Bar(Bar::Look::kMeter, QColor(60, 140, 255), this);
    readingBar_ = new Bar(Bar::Look::kMeter, QColor(0, 200, 220), this);
    compensatedBar_ = new Bar(Bar::Look::kMeter, QColor(230, 150, 0), this);
    qualityBar_ = new Bar(Bar::Look::kMeter, QColor(0, 128, 0), this);
    lamp_ = new Lamp(18, {}, this);
    lamp_->SetBlinkDarkUnlit(true);
    sampling_ = new QLabel(QStringLiteral("0"), this);
    sampling_->setMinimumWidth(44);
    countdown_ = new QLabel(this);
    QFont big = countdown_->font();
    big.setPointSize(big.pointSize() + 4);
    big.setBold(true);
    countdown_->setFont(big);
    countdown_->setStyleSheet(QStringLiteral("QLabel { color: #c00000; }"));
    countdown_->setMinimumWidth(90);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(3);
    grid->addWidget(Caption("测量值:", this), 0, 0);
    grid->addWidget(reading_, 0, 1);
    grid->addWidget(Caption("补偿值:", this), 0, 2);
    grid->addWidget(compensated_, 0, 3);
    grid->addWidget(readingBar_, 1, 1);
    grid->addWidget(compensatedBar_, 1, 3);
    grid->addWidget(Caption("测量进度:", this), 2, 0);
    grid->addWidget(progress_, 2, 1);
    grid->addWidget(Caption("测量检定:", this), 2, 2);
    grid->addWidget(quality_, 2, 3);
    grid->addWidget(timeBar_, 3, 1);
    grid->addWidget(qualityBar_, 3, 3);
    auto* status = new QHBoxLayout;
    status->addWidget(lamp_);
    status->addSpacing(6);
    status->addWidget(new QLabel(QStringLiteral("Sampling Rate:"), this));
    status->addWidget(sampling_);
    status->addStretch();
    status->addWidget(countdown_);
    grid->addLayout(status, 4, 0, 1, 4);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    SetReading(0, 0);
    SetProgress(QStringLiteral("off"));
    SetQuality(EmptyQualityDisplay());
    SetCountdown({}, false);
    frame_.setSingleShot(true);
    connect(&frame_, &QTimer::timeout, this, &ReadingsPanel::Flush);
}

void ReadingsPanel::SetLive(bool live) {
    live_ = live;
    if (!live_) Flush();
}

void ReadingsPanel::Changed() {
    dirty_ = true;
    if (!live_ || !sinceFlush_.isValid() || sinceFlush_.elapsed() >= kFrameMs) {
        Flush();
    } else if (!frame_.isActive()) {
        frame_.start(static_cast<int>(kFrameMs - sinceFlush_.elapsed()));
    }
}

void ReadingsPanel::Flush() {
    frame_.stop();
    sinceFlush_.restart();
    if (!dirty_) return;
    dirty_ = false;
    reading_->setText(QString::fromStdString(FormatMicroAmps(state_.microAmps)).trimmed());
    compensated_->setText(QString::fromStdString(FormatMicroAmps(state_.compensated)).trimmed());
    progress_->setText(state_.progress.trimmed());
    timeBar_->SetPercent(state_.timeBar);
    readingBar_->SetPercent(state_.readingBar);
    compensatedBar_->SetPercent(state_.compensatedBar);
    quality_->setText(QString::fromStdString(state_.quality.text).trimmed());
    const QColor colour = ToQColor(state_.quality.displayColour);
    if (colour != qualityColour_) {
        // Restyling is slow; the colour changes far less often than the reading.
        qualityColour_ = colour;
        quality_->setStyleSheet(
            QStringLiteral("QLabel { background: #101418; color: %1; border: 2px inset #5a6470; "
                           "padding-right: 6px; }")
                .arg(colour.name()));
    }
    qualityBar_->SetColour(ToQColor(state_.quality.barColour));
    qualityBar_->SetPercent(state_.quality.barPercent);
    sampling_->setText(QString::number(state_.sampling));
    countdown_->setText(state_.countdown);
    countdown_->setVisible(state_.countdownShown);
}

void ReadingsPanel::SetReading(double microAmps, double compensatedMicroAmps) {
    state_.microAmps = microAmps;
    state_.compensated = compensatedMicroAmps;
    Changed();
}

void ReadingsPanel::SetProgress(const QString& text) {
    state_.progress = text;
    Changed();
}

void ReadingsPanel::SetBars(int timePercent, int readingPercent, int compensatedPercent) {
    state_.timeBar = timePercent;
    state_.readingBar = readingPercent;
    state_.compensatedBar = compensatedPercent;
    Changed();
}

void ReadingsPanel::SetQuality(const QualityDisplay& quality) {
    state_.quality = quality;
    Changed();
}

void ReadingsPanel::SetSamplingRate(int readings) {
    state_.sampling = readings;
    Changed();
}

void ReadingsPanel::SetCountdown(const QString& text, bool shown) {
    const bool showing = shown != state_.countdownShown;
    state_.countdown = text;
    state_.countdownShown = shown;
    Changed();
    if (showing) Flush();
}

}  // namespace olva::measuring
