#pragma once
// LocatorWindow ("穴道定位"): finds an acupoint by its conductance. It draws what the locator
// rules show and passes its buttons, boxes and choices to them.

#include <map>
#include <memory>

#include "measuring/locatorsession.h"
#include "measuring/locatorview.h"
#include "measuring/ui/instrumentdialog.h"
#include "widgets/bar.h"

class QAction;
class QCheckBox;
class QLabel;
class QRadioButton;
class QSpinBox;

namespace olva::measuring {

class SignalLamp;
class LevelMeter;
class BalanceMeter;

class LocatorWindow : public InstrumentDialog, public LocatorView {
    Q_OBJECT
public:
    explicit LocatorWindow(LocatorContext context, QWidget* parent = nullptr);
    ~LocatorWindow() override;

    LocatorSession& Session() { return *session_; }

    // LocatorView
    void ShowOptions(const LocatorOptions& options) override;
    void ShowMode(LocatorMode mode) override;
    void SetControls(const LocatorControls& controls) override;
    void SetStatus(const std::string& text, Colour colour) override;
    void SetLamp(LocatorLamp lamp, LampLook look) override;
    void SetReading(const std::string& text) override;
    void SetReadingBar(int tenths) override;
    void SetMaximum(const std::string& text, int tenths) override;
    void SetLevelMeter(int tenths) override;
    void SetLevelBands(const LevelBands& bands) override;
    void SetBalance(double microAmps) override;
    void ShowPotential(bool high) override;

    // For tests and pictures.
    QAction* StartAction() const { return start_; }
    QAction* StopAction() const { return stop_; }
    QAction* ClearAction() const { return clear_; }
    QAction* LeaveAction() const { return leave_; }
    QCheckBox* SoundBox() const { return sound_; }
    QCheckBox* KeepBox() const { return keep_; }
    QCheckBox* HighBox() const { return high_; }
    QSpinBox* SensitivityBox() const { return sensitivity_; }
    QRadioButton* MemoryChoice() const { return memory_; }
    QRadioButton* LocatingChoice() const { return locating_; }
    QLabel* StatusLabel() const { return status_; }
    QLabel* ReadingDisplay() const { return reading_; }
    QLabel* MaximumDisplay() const { return maximum_; }
    QLabel* PotentialLabel() const { return potential_; }
    olva::Bar* ReadingBar() const { return readingBar_; }
    olva::Bar* MaximumBar() const { return maximumBar_; }
    LevelMeter* Level() const { return level_; }
    BalanceMeter* Balance() const { return balance_; }
    SignalLamp* Lamp(LocatorLamp lamp) const { return lamps_.at(lamp); }

protected:
    bool SessionRunning() const override;
    void RequestSessionStop() override;
    void SessionClosing() override;

private:
    void RunLocator();

    std::unique_ptr<LocatorSession> session_;
    bool showing_ = false;

    QAction* start_ = nullptr;
    QAction* stop_ = nullptr;
    QAction* clear_ = nullptr;
    QAction* leave_ = nullptr;
    QCheckBox* sound_ = nullptr;
    QCheckBox* keep_ = nullptr;
    QCheckBox* high_ = nullptr;
    QSpinBox* sensitivity_ = nullptr;
    QRadioButton* memory_ = nullptr;
    QRadioButton* locating_ = nullptr;
    QLabel* status_ = nullptr;
    QLabel* reading_ = nullptr;
    QLabel* maximum_ = nullptr;
    QLabel* potential_ = nullptr;
    olva::Bar* readingBar_ = nullptr;
    olva::Bar* maximumBar_ = nullptr;
    LevelMeter* level_ = nullptr;
    BalanceMeter* balance_ = nullptr;
    std::map<LocatorLamp, SignalLamp*> lamps_;
};

// The level meter of locating mode: a vertical column of µA x 10 over green, yellow and red
// bands that end at the maximum.
class LevelMeter : public QWidget {
    Q_OBJECT
public:
    explicit LevelMeter(QWidget* parent = nullptr);
    void SetValue(int tenths);
    void SetBands(const LevelBands& bands);
    int Value() const { return value_; }
    const LevelBands& Bands() const { return bands_; }
    QSize sizeHint() const override { return {70, 220}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int value_ = 0;
    LevelBands bands_;
};

// The balance meter "定位平衡度": a needle over -20 ... +20 µA.
class BalanceMeter : public QWidget {
    Q_OBJECT
public:
    explicit BalanceMeter(QWidget* parent = nullptr);
    void SetValue(double microAmps);
    double Value() const { return value_; }
    QSize sizeHint() const override { return {300, 110}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double value_ = 0;
};

// Opens the locator window modally.
void OpenLocatorWindow(QWidget* parent, LocatorContext context);

}  // namespace olva::measuring
