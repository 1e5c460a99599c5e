#pragma once
// What a measuring run shows. The measuring window implements it and only draws what it
// receives; tests record the calls.

#include <optional>
#include <string>
#include <vector>

#include "measuring/gauge.h"
#include "measuring/measuringrules.h"

namespace olva::measuring {

enum class LedState { kOff, kWaiting, kMeasuring, kDone };  // off, green blinking, red, dark green
enum class GridMode { kValues, kQuality };

// Which controls can be used; the window may keep a control disabled for its own reasons
// (a window that is not there yet).
struct MeasuringControls {
    bool measure = true;  // "经络测量"
    bool stop = false;    // "停止测量"
    bool start = false;   // "Start" (manual mode)
    bool analysis = false;
    bool compare = false;
    bool save = false;
    bool read = true;
    bool clear = false;
    bool manualEntry = true;
    bool exit = true;
    bool potentialMenu = true;
    bool programmeMenu = true;
    bool timeSpinners = false;
    bool gridModeToggle = true;
    bool grid = false;  // the grid takes clicks (during a run)
    bool remeasure = false;  // "重测": idle with doubtful points

    friend bool operator==(const MeasuringControls&, const MeasuringControls&) = default;
};

class MeasuringView {
public:
    virtual ~MeasuringView() = default;

    // The point of a display position: its picture in the chosen kind, the side and limb,
    // channel and source-point texts, the picture labels; its grid cell is marked.
    virtual void ShowPoint(int position) = 0;
    // No point: texts, picture and labels emptied.
    virtual void ClearPoint() = 0;
    virtual void SetStatusLine(const std::string& text) = 0;
    // "Avg:", empty text = emptied.
    virtual void SetAverage(const std::string& text) = 0;
    virtual void SetLed(LedState state) = 0;
    // "测量值:" and "补偿值:" in µA.
    virtual void SetReading(double microAmps, double compensatedMicroAmps) = 0;
    // "测量进度:": seconds left as "%5.1f", or "off".
    virtual void SetProgress(const std::string& text) = 0;
    virtual void SetBars(int timePercent, int readingPercent, int compensatedPercent) = 0;
    virtual void SetQuality(const QualityDisplay& quality) = 0;
    virtual void SetSamplingRate(int readings) = 0;
    // The countdown after a point; none hides it.
    virtual void SetCountdown(const std::optional<std::string>& text) = 0;

    // The gauge's size in pixels (width, height).
    virtual int GaugeWidth() const = 0;
    virtual int GaugeHeight() const = 0;
    // Redraws the empty gauge; pointMs > 0 adds the time labels of a run.
    virtual void ResetGauge(int pointMs) = 0;
    // One piece of the trace, in the measuring pen (dotted, RGB(255,81,0), 2 px).
    virtual void DrawTrace(GaugePoint from, GaugePoint to) = 0;

    // The grid anew from the current record, in values or quality mode.
    virtual void RefreshGrid(GridMode mode) = 0;
    // Marks the cells of the doubtful points (display positions), in either mode; the
    // other cells unmarked.
    virtual void MarkDoubtful(const std::vector<int>& positions) = 0;
    // "测量日期:", "测量时间:" and "测量年龄:" from a date-time (0 empties them).
    virtual void SetMeasuredAt(double meDate) = 0;
    virtual void SetControls(const MeasuringControls& controls) = 0;
    // The animation image of a potential.
    virtual void ShowPotential(bool high) = 0;
    // The subject fields and the sex button from the current subject.
    virtual void ShowSubject() = 0;
    // The menus and spinners from the parameters (after a record brought its potential).
    virtual void ShowParameters(const MeasuringParameters& parameters) = 0;
};

// A view that shows nothing: headless runs (olva-cli, benchmarks).
class NullMeasuringView : public MeasuringView {
public:
    void ShowPoint(int) override {}
    void ClearPoint() override {}
    void SetStatusLine(const std::string&) override {}
    void SetAverage(const std::string&) override {}
    void SetLed(LedState) override {}
    void SetReading(double, double) override {}
    void SetProgress(const std::string&) override {}
    void SetBars(int, int, int) override {}
    void SetQuality(const QualityDisplay&) override {}
    void SetSamplingRate(int) override {}
    void SetCountdown(const std::optional<std::string>&) override {}
    int GaugeWidth() const override { return 480; }
    int GaugeHeight() const override { return 190; }
    void ResetGauge(int) override {}
    void DrawTrace(GaugePoint, GaugePoint) override {}
    void RefreshGrid(GridMode) override {}
    void MarkDoubtful(const std::vector<int>&) override {}
    void SetMeasuredAt(double) override {}
    void SetControls(const MeasuringControls&) override {}
    void ShowPotential(bool) override {}
    void ShowSubject() override {}
    void ShowParameters(const MeasuringParameters&) override {}
};

}  // namespace olva::measuring
