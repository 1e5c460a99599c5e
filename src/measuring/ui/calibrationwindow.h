#pragma once
// CalibrationWindow ("DCS 数位校准"): the instrument's digital calibration. It draws what
// the calibration rules show and passes its buttons and menus to them.

#include <array>
#include <functional>
#include <memory>

#include "measuring/calibrationsession.h"
#include "measuring/calibrationview.h"
#include "measuring/ui/instrumentdialog.h"
#include "widgets/bar.h"

class QAction;
class QActionGroup;
class QGroupBox;
class QLabel;
class QToolButton;

namespace olva::measuring {

class CalibrationGauge;
class CalibrationMeter;
class SignalLamp;

class CalibrationWindow : public InstrumentDialog, public CalibrationView {
    Q_OBJECT
public:
    explicit CalibrationWindow(CalibrationContext context, QWidget* parent = nullptr);
    ~CalibrationWindow() override;

    CalibrationSession& Session() { return *session_; }

    // CalibrationView
    void ShowKind(bool registerCalibration) override;
    void ShowInput(CalibrationInput input) override;
    void ShowSound(Sound sound) override;
    void SetControls(const CalibrationControls& controls) override;
    void SetDeviationText(CalibrationPhase phase, const std::string& text) override;
    void SetDate(const std::string& text) override;
    void SetPrevious(const std::optional<TrimRegisters>& registers) override;
    void SetCurrent(const std::optional<TrimRegisters>& registers) override;
    void SetMeters(int standard, int high) override;
    void ResetGauges() override;
    int GaugeWidth() const override;
    int GaugeHeight() const override;
    void DrawTrace(CalibrationPhase phase, GaugePoint from, GaugePoint to) override;
    void SetBar(CalibrationPhase phase, int percent) override;
    void SetValueDisplay(CalibrationPhase phase, const std::string& text, Colour colour) override;
    void SetPhaseLamp(CalibrationPhase phase, LampLook look) override;
    void SetHoldLamps(int lit, bool blinking) override;
    void SetStatusLine(const std::string& text) override;
    void SetCountdown(const std::string& text) override;

    // For tests and pictures.
    QAction* StartAction() const { return start_; }
    QAction* StopAction() const { return stop_; }
    QAction* LeaveAction() const { return leave_; }
    QToolButton* ModeButton() const { return modeButton_; }
    QAction* InputAction(CalibrationInput input) const;
    QAction* SoundAction(Sound sound) const;
    QLabel* ValueDisplay(CalibrationPhase phase) const { return phases_[Index(phase)].value; }
    QLabel* DeviationLabel(CalibrationPhase phase) const { return phases_[Index(phase)].sdv; }
    CalibrationGauge* Gauge(CalibrationPhase phase) const { return phases_[Index(phase)].gauge; }
    olva::Bar* Bar(CalibrationPhase phase) const { return phases_[Index(phase)].bar; }
    SignalLamp* PhaseLamp(CalibrationPhase phase) const { return phases_[Index(phase)].lamp; }
    SignalLamp* HoldLamp(int i) const { return hold_.at(static_cast<size_t>(i)); }
    QLabel* StatusLine() const { return status_; }
    QLabel* Countdown() const { return countdown_; }
    QLabel* DateLabel() const { return date_; }
    QGroupBox* RegisterPanel() const { return registers_; }
    QWidget* MetersPanel() const { return meters_; }
    QLabel* RegisterValue(bool current, int index) const {
        return (current ? current_ : previous_).at(static_cast<size_t>(index));
    }

protected:
    bool SessionRunning() const override;
    void RequestSessionStop() override;
    void SessionClosing() override;

private:
    struct PhaseWidgets {
        CalibrationGauge* gauge = nullptr;
        olva::Bar* bar = nullptr;
        QLabel* value = nullptr;
        SignalLamp* lamp = nullptr;
        QLabel* sdv = nullptr;
        CalibrationMeter* meter = nullptr;
    };
    static int Index(CalibrationPhase phase) { return phase == CalibrationPhase::kStandard ? 0 : 1; }
    QWidget* BuildPhase(CalibrationPhase phase);
    QWidget* BuildSide();
    void RunCalibration();

    std::unique_ptr<CalibrationSession> session_;

    QAction* start_ = nullptr;
    QAction* stop_ = nullptr;
    QAction* leave_ = nullptr;
    QToolButton* modeButton_ = nullptr;
    QToolButton* soundButton_ = nullptr;
    QActionGroup* inputs_ = nullptr;
    QActionGroup* sounds_ = nullptr;
    std::array<PhaseWidgets, 2> phases_;
    std::array<SignalLamp*, 4> hold_{};
    QLabel* date_ = nullptr;
    QGroupBox* registers_ = nullptr;
    QWidget* meters_ = nullptr;
    std::array<QLabel*, 4> previous_{};
    std::array<QLabel*, 4> current_{};
    QLabel* status_ = nullptr;
    QLabel* countdown_ = nullptr;
};

// Opens the calibration window modally.
void OpenCalibrationWindow(QWidget* parent, CalibrationContext context);

}  // namespace olva::measuring
