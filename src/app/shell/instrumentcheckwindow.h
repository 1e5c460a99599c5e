#pragma once
// The borderless start-up status window: the instrument check with its status LED,
// progress bar, seven stage lamps and three value fields, then the database start-up on
// the same lamps and bar. The work itself is done by the core; this window only shows it.

#include <QDialog>
#include <array>
#include <functional>

#include "app/shell/fade.h"
#include "device/startupcheck.h"

class QLabel;
class QLineEdit;
class QProgressBar;

namespace olva {

class Lamp;

enum class LampLight { kOff, kYellow, kGreen };

class InstrumentCheckWindow : public QDialog {
    Q_OBJECT
public:
    static constexpr int kLampCount = 7;
    static constexpr int kFadeOutMs = 400;

    explicit InstrumentCheckWindow(QWidget* parent = nullptr);

    // Runs once, on the first activation; it does the check and the database start-up
    // and then calls Finish().
    void SetWork(std::function<void()> work) { work_ = std::move(work); }
    void SetFadeTiming(FadeTiming timing) { fadeTiming_ = std::move(timing); }

    void SetLed(LedColour colour);
    void SetProgress(int percent);
    void SetLamp(int lamp, LampLight light);  // lamp 1 ... 7
    void SetFields(const QString& model, const QString& serial, const QString& hardware);
    void SetStatusLine(const QString& text);
    void SetCaption(const QString& text);

    // Closes the window; on success it fades out first.
    void Finish(bool fadeOut);

    // Read back by tests and screenshots.
    QString StatusLine() const;
    QString Caption() const;
    int Progress() const;
    LedColour Led() const { return led_; }
    LampLight Lamp(int lamp) const { return lamps_.at(lamp - 1); }
    QString ModelField() const;
    QString SerialField() const;
    QString HardwareField() const;
    bool LedBlinking() const;

signals:
    // The start-up is over and the window is about to close.
    void Finishing();

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void RunWork();

    olva::Lamp* ledWidget_;
    QLineEdit* model_;
    QLineEdit* serial_;
    QLineEdit* hardware_;
    std::array<olva::Lamp*, kLampCount> lampWidgets_{};
    std::array<LampLight, kLampCount> lamps_{};
    QLabel* caption_;
    QProgressBar* progress_;
    QLabel* status_;
    LedColour led_ = LedColour::kRed;
    std::function<void()> work_;
    FadeTiming fadeTiming_;
    bool activated_ = false;
    bool running_ = false;
};

}  // namespace olva
