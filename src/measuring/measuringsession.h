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
#include <optional>
#include <string>
#include <vector>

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

// A point measured in this window whose quality score is below this is doubtful: it is
// marked on the grid and "重测" measures it again.
inline constexpr double kDoubtfulBelow = 60.0;

// The values each point received from the instrument in this window (point order), none
// for a point typed in, loaded or not measured.
using MeasuredHere = std::array<std::optional<double>, kPointCount>;

// The display positions, in display order, of the doubtful points: measured in this
// window, still holding the value measured, with a quality score below 60.
std::vector<int> DoubtfulPositions(const MeridianModel& meridians, const MeasurementRecord& record,
                                   const MeasuredHere& measuredHere);
// A point measured again keeps its new reading only when its quality score is higher than
// the earlier one's; otherwise the earlier value and score stand.
bool NewReadingReplaces(double earlierScore, double newScore);

// "N 个测定点品质偏低，可按 [重测] 重新测量".
std::string DoubtfulStatus(int doubtful);
// What measuring again changed: how many points took their new reading, how many kept the
// earlier one, and how many are still doubtful.
std::string RemeasuredStatus(int replaced, int kept, int stillDoubtful);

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
    // "重测": measures the doubtful points again, in display order, with the rules of a run,
    // at the potential of the measurement; each keeps the reading of higher quality.
    // Does nothing while a run goes on or when no point is doubtful.
    void Remeasure();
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
    // After the save window closed. A measurement just stored keeps "储存资料" disabled
    // until a value changes again (a new point, a manual edit), so it is not stored twice.
    void SaveClosed(bool stored);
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
    // The doubtful points now (display positions, display order).
    std::vector<int> Doubtful() const;
    // The positions the last "重测" measured again, in the order it measured them.
    const std::vector<int>& Remeasured() const { return remeasured_; }

private:
    enum class PointEnd { kDone, kStopped };

    // The set-up of a run up to its first point; false when the high potential was not
    // confirmed.
    bool BeginRun(bool confirmHighPotential);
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
    // The grid anew with its doubtful points marked.
    void ShowGrid();
    int FullScaleNow(int input) const;
    double Coefficient() const;
    int Point() const;
    uint32_t ElapsedSince(uint32_t sinceMs) const;
    bool ContactHeld();
    // The run's set-up of the instrument: potential, indicator, input and the lamps of the
    // present phase. Sent again when the instrument was plugged in again during the run.
    void SendInput(const std::string& command);
    void SendLamps(std::vector<std::string> commands);
    void SetUpAgainAfterReplug();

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
    // The point being measured ends the run: position 24, or the last point of "重测".
    bool LastPoint() const { return remeasuring_ ? lastRemeasured_ : position_ == kPointCount; }
    bool lastRemeasured_ = false;

    // "重测": on while it runs; what it measured and what the record kept.
    bool remeasuring_ = false;
    std::vector<int> remeasured_;
    int replaced_ = 0;
    int kept_ = 0;
    MeasuredHere measuredHere_{};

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

    // The values and date of the measurement when it was last stored from this window.
    bool UnchangedSinceStored() const;
    std::optional<std::array<double, kPointCount>> storedValues_;
    double storedDate_ = 0;

    // What the run last set on the instrument, and for which connection.
    unsigned setUpFor_ = 0;
    std::string inputCommand_;
    std::vector<std::string> lampCommands_;
};

}  // namespace olva::measuring
