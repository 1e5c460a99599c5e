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
#include "widgets/bar.h"
#include "widgets/lamp.h"

class QLabel;

namespace olva::measuring {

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
    // The round status LED: off, green blinking every 200 ms, red, dark green.
    void SetLed(LedState state);
    LedState Led() const { return led_; }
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
    Bar* TimeBar() const { return timeBar_; }
    Bar* ReadingBar() const { return readingBar_; }
    Bar* CompensatedBar() const { return compensatedBar_; }
    Bar* QualityBar() const { return qualityBar_; }
    Lamp* StatusLed() const { return lamp_; }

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
    Bar* timeBar_;
    Bar* readingBar_;
    Bar* compensatedBar_;
    Bar* qualityBar_;
    Lamp* lamp_;
    LedState led_ = LedState::kOff;
    QColor qualityColour_;
};

QColor ToQColor(Colour colour);

}  // namespace olva::measuring
