#pragma once
// MeasuringWindow ("经络测量"): where a measurement is taken. It draws what the measuring
// rules show and passes its buttons, menus, spinners and grid clicks to them; it opens
// the analysis, save, records, manual entry and comparison windows through its context's
// hooks (it knows none of those windows), hiding itself meanwhile.

#include <filesystem>
#include <functional>
#include <memory>

#include "settings/settings.h"
#include "device/clock.h"
#include "device/devicelink.h"
#include "device/eventpump.h"
#include "device/instrumentconnection.h"
#include "measuring/measuringsession.h"
#include "measuring/measuringview.h"
#include "measuring/ui/instrumentdialog.h"
#include "model/messages.h"

class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QPushButton;
class QToolBar;
class QWidget;

namespace olva::measuring {

class GaugeWidget;
class MeasuringGrid;
class ParametersPanel;
class PointPanel;
class PotentialBadge;
class ReadingsPanel;

struct MeasuringWindowContext {
    // What the measuring rules work on.
    MeasuringContext session;
    // The choices kept from the last time and the instrument's full scales.
    MeasuringOptions options;
    FullScales fullScales;
    // Keeps the window's choices when it closes; the program writes them into the
    // settings file.
    std::function<void(const MeasuringOptions&)> storeOptions;
    // The data folder: the point pictures are in its "DATA" folder.
    std::filesystem::path dataFolder;
    // Opens the save window over `over` for the current measurement; true when it was
    // stored. Empty keeps "储存资料" disabled.
    std::function<bool(QWidget* over)> save;
    // Opens the records window over `over`; true when a measurement was loaded. Empty
    // keeps "读取资料" disabled.
    std::function<bool(QWidget* over)> read;
    // Opens the manual entry window over `over` on the current measurement; empty keeps
    // "数据输入" disabled.
    std::function<void(QWidget* over)> manualEntry;
    // Opens the analysis window for the current measurement; empty keeps "能量分析"
    // disabled.
    std::function<void()> analysis;
    // Opens the two-record comparison; empty keeps "能量比对" disabled.
    std::function<void()> compare;
    // Told each point (1 ... 24) the window shows for measuring: the simulated instrument's
    // operator watches the screen through it. May be empty.
    std::function<void(int point)> pointShown = {};
};

class MeasuringWindow : public InstrumentDialog, public MeasuringView {
    Q_OBJECT
public:
    explicit MeasuringWindow(MeasuringWindowContext context, QWidget* parent = nullptr);
    ~MeasuringWindow() override;

    MeasuringSession& Session() { return *session_; }

    // MeasuringView
    void ShowPoint(int position) override;
    void ClearPoint() override;
    void SetStatusLine(const std::string& text) override;
    void SetAverage(const std::string& text) override;
    void SetLed(LedState state) override;
    void SetReading(double microAmps, double compensatedMicroAmps) override;
    void SetProgress(const std::string& text) override;
    void SetBars(int timePercent, int readingPercent, int compensatedPercent) override;
    void SetQuality(const QualityDisplay& quality) override;
    void SetSamplingRate(int readings) override;
    void SetCountdown(const std::optional<std::string>& text) override;
    int GaugeWidth() const override;
    int GaugeHeight() const override;
    void ResetGauge(int pointMs) override;
    void DrawTrace(GaugePoint from, GaugePoint to) override;
    void RefreshGrid(GridMode mode) override;
    void MarkDoubtful(const std::vector<int>& positions) override;
    void SetMeasuredAt(double meDate) override;
    void SetControls(const MeasuringControls& controls) override;
    void ShowPotential(bool high) override;
    void ShowSubject() override;
    void ShowParameters(const MeasuringParameters& parameters) override;

    // For tests and pictures.
    QAction* MeasureAction() const { return measure_; }
    QAction* StopAction() const { return stop_; }
    QAction* StartAction() const { return start_; }
    QAction* AnalysisAction() const { return analysis_; }
    QAction* SaveAction() const { return save_; }
    QAction* ReadAction() const { return read_; }
    QAction* ClearAction() const { return clear_; }
    QAction* EntryAction() const { return entry_; }
    QAction* CompareAction() const { return compare_; }
    QAction* ExitAction() const { return exit_; }
    QMenu* PotentialMenu() const { return potentialMenu_; }
    QMenu* ProgrammeMenu() const { return programmeMenu_; }
    QAction* InputAction(int input) const;
    QAction* PotentialAction(bool high) const;
    QAction* ModeAction(bool automatic) const;
    QAction* ProgrammeAction(bool user) const;
    QAction* SoundAction(Sound sound) const;
    QAction* PictureAction(PictureKind kind) const;
    MeasuringGrid* Grid() const { return grid_; }
    ReadingsPanel* Readings() const { return readings_; }
    PointPanel* Points() const { return points_; }
    GaugeWidget* Gauge() const { return gauge_; }
    ParametersPanel* Parameters() const { return parameters_; }
    PotentialBadge* Potential() const { return potential_; }
    QPushButton* SexButton() const { return sex_; }
    QPushButton* ModeToggle() const { return toggle_; }
    QPushButton* RemeasureButton() const { return remeasure_; }
    QLabel* StatusLine() const { return status_; }
    QLabel* AverageLabel() const { return average_; }
    QLabel* DateLabel() const { return date_; }
    QLabel* TimeLabel() const { return time_; }
    QLabel* AgeAtMeasurementLabel() const { return measuredAge_; }
    QLabel* SubjectNumberLabel() const { return number_; }
    QLabel* SubjectNameLabel() const { return name_; }

protected:
    bool SessionRunning() const override;
    void RequestSessionStop() override;
    void SessionClosing() override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* BuildSubjectBox();
    QWidget* BuildPictureBox();
    QWidget* BuildReadingsBox();
    QWidget* BuildGridBox();
    void BuildToolBar(QToolBar* bar);
    void BuildMenus(QMenu* input, QMenu* mode, QMenu* sound, QMenu* picture);
    void RunMeasurement();
    void RunRemeasure();
    void OpenAnalysis();
    void OpenSave();
    void OpenRecords();
    void OpenManualEntry();
    void OpenCompare();

    MeasuringWindowContext c_;
    std::unique_ptr<MeasuringSession> session_;
    bool shownOnce_ = false;

    QAction* measure_ = nullptr;
    QAction* stop_ = nullptr;
    QAction* start_ = nullptr;
    QAction* analysis_ = nullptr;
    QAction* save_ = nullptr;
    QAction* read_ = nullptr;
    QAction* clear_ = nullptr;
    QAction* entry_ = nullptr;
    QAction* compare_ = nullptr;
    QAction* exit_ = nullptr;
    QMenu* potentialMenu_ = nullptr;
    QMenu* programmeMenu_ = nullptr;
    QActionGroup* inputs_ = nullptr;
    QActionGroup* potentials_ = nullptr;
    QActionGroup* modes_ = nullptr;
    QActionGroup* programmes_ = nullptr;
    QActionGroup* sounds_ = nullptr;
    QActionGroup* pictures_ = nullptr;

    MeasuringGrid* grid_ = nullptr;
    ReadingsPanel* readings_ = nullptr;
    PointPanel* points_ = nullptr;
    GaugeWidget* gauge_ = nullptr;
    ParametersPanel* parameters_ = nullptr;
    PotentialBadge* potential_ = nullptr;
    QPushButton* sex_ = nullptr;
    QPushButton* toggle_ = nullptr;
    QPushButton* remeasure_ = nullptr;
    QLabel* status_ = nullptr;
    QLabel* average_ = nullptr;
    QLabel* date_ = nullptr;
    QLabel* time_ = nullptr;
    QLabel* measuredAge_ = nullptr;
    QLabel* number_ = nullptr;
    QLabel* name_ = nullptr;
    QLabel* birth_ = nullptr;
    QLabel* age_ = nullptr;
    QLabel* tel_ = nullptr;
};

// Opens the measuring window modally over the program's current measurement.
void OpenMeasuringWindow(QWidget* parent, MeasuringWindowContext context);

}  // namespace olva::measuring
