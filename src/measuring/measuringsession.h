#pragma once
// The measuring rules: a run over the 24 display positions (the wait for contact,
// measuring against the reference, the quality ring, the tick and tone schedule, the
// averaging window, completion and the time after a point), stopping, grid clicks,
// changes made while a run goes on, clearing, and what the window shows when it opens.
//
// A run is a loop on the user-interface thread that lets events run through the
// EventPump between readings; the window's buttons and menus reach it through the
// methods below while it runs. Nothing here draws: the MeasuringView receives what to
// show.

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "device/clock.h"
#include "device/devicelink.h"
#include "device/eventpump.h"
#include "device/instrumentconnection.h"
#include "measuring/measuringparameters.h"
#include "measuring/measuringrules.h"
#include "measuring/measuringview.h"
#include "model/measurementrecord.h"
#include "model/meridianmodel.h"
#include "model/messages.h"
#include "model/currentsubject.h"

namespace olva::measuring {

inline constexpr const char* kClearBeforeRunQuestion = "您要先清除表格中的数据再开始检测吗？";
inline constexpr const char* kHighPotentialQuestion =
    "现在系统使用的是【高电位测量】\n请再一次确认!";
inline constexpr const char* kTooLongQuestion = "测量时间过长！是否继续检测？";
inline constexpr const char* kClearQuestion =
    "确定要清除窗口中的经络能量数据吗?\n (本功能只会清除窗口表格中的数据，不会影响已经储存的病历数据)";
inline constexpr const char* kWaitingAutomatic =
    "请至指定的代表测定点开始测量,或以鼠标点选测量位置";
inline constexpr const char* kWaitingManual = "请点选 [Start] 键开始检测";
inline constexpr const char* kMeasuringAutomatic = "经络能量测定中,请保持测棒稳定不动..";
inline constexpr const char* kMeasuringManual = "经络能量测定中,请稍候..";
inline constexpr const char* kFinishedAutomatic = "【经络能量测定完毕,请移开探测棒】";
inline constexpr const char* kFinishedManual = "【经络能量测定完毕,请稍候】";

// Points measured since the measurement counter was last advanced; more than this many
// advance it when the analysis closes.
inline constexpr int kPointsPerCount = 11;

struct MeasuringContext {
    DeviceLink& link;
    const InstrumentConnection& connection;
    Clock& clock;
    EventPump& pump;
    MessagePresenter& messages;
    const MeridianModel& meridians;
    MeasurementRecord& record;
    CurrentSubject& subject;
    int& pointsSinceCounterAdvanced;
    // The analysis window's remembered page and chart choices back to their first values.
    std::function<void()> resetViewState;
    // The present local date-time; NowDateTime when empty.
    std::function<double()> now;

    double Now() const;
};

class MeasuringSession {
public:
    MeasuringSession(MeasuringContext context, MeasuringView& view, MeasuringParameters parameters);

    // What the window shows when it is shown (also after a window opened from it closes).
    void Show();
    // "经络测量": runs the measurement to its end (position 24 or a stop). Returns at once
    // with the offline message when no instrument is online.
    void StartRun();
    // "停止测量".
    void RequestStop() { stop_ = true; }
    // "Start" of the manual mode.
    void PressStart();
    // A click on the grid: row 1 left, 2 right; column 1 ... 12.
    void GridClicked(int row, int column);
    // The value / quality toggle.
    void ToggleGridMode();
    // "清除数据".
    void Clear();
    // After the analysis window closed: advances the instrument's counter when more than
    // eleven points were measured since it was last advanced.
    void AnalysisClosed();
    // After the records window closed: a loaded record brings its potential.
    void RecordsClosed(bool loaded);
    // After manual entry: the potential of the record, values mode, the grid anew.
    void ManualEntryClosed();
    // Closing the window: the record takes the potential of the menu.
    void Closing();

    // Menu and spinner changes.
    void SetInput(int input);
    void SetAutomatic(bool automatic);
    void SetSensitivity(double microAmps);
    void SetPotential(bool high);
    void SetUserProgramme(bool user);
    void SetLdsMs(int ms);
    void SetDssMs(int ms);
    void SetSound(Sound sound);
    void SetPictureKind(PictureKind kind);

    const MeasuringParameters& Parameters() const { return parameters_; }
    bool Running() const { return running_; }
    bool Waiting() const { return waiting_; }
    bool NewData() const { return newData_; }
    int Position() const { return position_; }
    GridMode Mode() const { return gridMode_; }
    const MeasuringControls& Controls() const { return controls_; }
    double Threshold() const { return threshold_; }
    double CountsPerMicroAmp() const { return countsPerMicroAmp_; }
    // How many readings were averaged for each point (point order) in this session.
    const std::array<int, kPointCount>& SamplesPerPoint() const { return samples_; }

private:
    enum class PointEnd { kDone, kStopped };

    PointEnd MeasurePoint();
    void Prepare();
    bool WaitForContact();
    void BeginMeasuring();
    bool MeasuringLoop();
    void Complete();
    void AfterPoint();
    void EndRun();
    void ClearValues();
    void ApplyIdleControls();
    void SetControls(const MeasuringControls& controls);
    void ShowAverage();
    int FullScaleNow(int input) const;
    double Coefficient() const;
    int Point() const;
    uint32_t ElapsedSince(uint32_t sinceMs) const;
    bool ContactHeld();

    MeasuringContext c_;
    MeasuringView& view_;
    MeasuringParameters parameters_;
    MeasuringControls controls_;

    bool running_ = false;
    bool stop_ = false;
    bool startFlag_ = false;
    bool waiting_ = false;
    bool newData_ = false;
    int position_ = 1;
    GridMode gridMode_ = GridMode::kValues;

    // Fixed at the start of a run.
    int pointMs_ = 2500;
    int dssMs_ = 500;
    double countsPerMicroAmp_ = 20.0;
    GaugeScale scale_;

    // One point.
    double threshold_ = 20.0;
    double reference_ = 0;
    ReadingRing ring_;
    double sd_ = 0;
    double sum_ = 0;
    int count_ = 0;
    std::array<int, kPointCount> samples_{};
};

}  // namespace olva::measuring
