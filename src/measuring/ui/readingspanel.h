#pragma once
// The readings of the point being measured: "测量值:", "补偿值:", "测量进度:" and
// "测量检定:" on dark displays, the four bars, the status LED, "Sampling Rate:" and the
// countdown after a point.
//
// During a run the readings change with every exchange, a thousand times a second;
// painting each change would slow the readings down. While live, the panel takes every
// value at once but shows the latest ones at most every 40 ms.

#include <QColor>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include "measuring/measuringrules.h"
#include "measuring/measuringview.h"

class QLabel;

namespace olva::measuring {

// A horizontal bar filled to a percentage in its own colour.
class MeterBar : public QWidget {
    Q_OBJECT
public:
    explicit MeterBar(QColor colour, QWidget* parent = nullptr);
    void SetPercent(int percent);
    void SetColour(QColor colour);
    int Percent() const { return percent_; }
    QColor BarColour() const { return colour_; }
    QSize sizeHint() const override { return {200, 14}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor colour_;
    int percent_ = 0;
};

// The round status LED: off, green blinking every 200 ms, red, dark green.
class StatusLamp : public QWidget {
    Q_OBJECT
public:
    explicit StatusLamp(QWidget* parent = nullptr);
    void SetState(LedState state);
    LedState State() const { return state_; }
    bool Lit() const { return lit_; }
    QSize sizeHint() const override { return {22, 22}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    LedState state_ = LedState::kOff;
    bool lit_ = false;
    QTimer blink_;
};

class ReadingsPanel : public QWidget {
    Q_OBJECT
public:
    explicit ReadingsPanel(QWidget* parent = nullptr);

    void SetReading(double microAmps, double compensatedMicroAmps);
    void SetProgress(const QString& text);
    void SetBars(int timePercent, int readingPercent, int compensatedPercent);
    void SetQuality(const QualityDisplay& quality);
    void SetSamplingRate(int readings);
    void SetCountdown(const QString& text, bool shown);
    void SetLed(LedState state) { lamp_->SetState(state); }
    // Live: changes are shown at most every 40 ms. Leaving live shows the latest at once.
    void SetLive(bool live);
    // Shows the latest values now.
    void Flush();

    QLabel* ReadingDisplay() const { return reading_; }
    QLabel* CompensatedDisplay() const { return compensated_; }
    QLabel* ProgressDisplay() const { return progress_; }
    QLabel* QualityText() const { return quality_; }
    QColor QualityColour() const { return qualityColour_; }
    QLabel* SamplingRate() const { return sampling_; }
    QLabel* Countdown() const { return countdown_; }
    MeterBar* TimeBar() const { return timeBar_; }
    MeterBar* ReadingBar() const { return readingBar_; }
    MeterBar* CompensatedBar() const { return compensatedBar_; }
    MeterBar* QualityBar() const { return qualityBar_; }
    StatusLamp* Lamp() const { return lamp_; }

private:
    struct State {
        double microAmps = 0;
        double compensated = 0;
        QString progress;
        int timeBar = 0, readingBar = 0, compensatedBar = 0;
        QualityDisplay quality;
        int sampling = 0;
        QString countdown;
        bool countdownShown = false;
    };
    void Changed();

    State state_;
    bool live_ = false;
    bool dirty_ = false;
    QElapsedTimer sinceFlush_;
    QTimer frame_;
    QLabel* reading_;
    QLabel* compensated_;
    QLabel* progress_;
    QLabel* quality_;
    QLabel* sampling_;
    QLabel* countdown_;
    MeterBar* timeBar_;
    MeterBar* readingBar_;
    MeterBar* compensatedBar_;
    MeterBar* qualityBar_;
    StatusLamp* lamp_;
    QColor qualityColour_;
};

QColor ToQColor(Colour colour);

}  // namespace olva::measuring
