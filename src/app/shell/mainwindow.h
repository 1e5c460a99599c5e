#pragma once
// The main window: toolbar, menus, status bar, tray, picture area and footer. It starts
// the program in order, opens every feature window modally with the toolbar disabled,
// and ends the program after asking.

#include <QMainWindow>
#include <array>
#include <functional>
#include <map>

class QAction;
class QLabel;
class QMenu;
class QToolBar;

namespace olva {

class AboutBox;
class InstrumentCheckWindow;
class MessagePresenter;
class ShellBackend;
class TrayNotifier;

enum class Feature {
    kMeasure,
    kMultiCompare,
    kLocator,
    kExplanation,
    kProgrammes,
    kCalibration,
    kRecords,
    kTransfer,
    kBackup,
    kSettings,
    kAbout,
};

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // Opens a feature window modally over the main window.
    using FeatureOpener = std::function<void(QWidget* parent)>;

    MainWindow(ShellBackend& backend, MessagePresenter& messages, TrayNotifier& tray,
               QWidget* parent = nullptr);
    ~MainWindow() override;

    // Entries whose window is not built stay present and disabled.
    void SetFeatureOpener(Feature feature, FeatureOpener opener);

    // The toolbar is enabled and disabled as one unit.
    void SetToolbarEnabled(bool enabled);
    bool ToolbarEnabled() const;
    bool ReadyState() const { return ready_; }
    bool FirstActivationDone() const { return activationDone_; }

    // The entries of the toolbar and the menus, for tests and screenshots.
    QAction* ToolAction(const QString& caption) const;
    QAction* MenuAction(const QString& caption) const;
    QAction* FunctionAction(int button) const { return functionActions_.at(button - 1); }
    QString StatusTitle() const;
    // The permanent instrument indicator of the status bar ("仪器：联机" / "仪器：脱机").
    QString InstrumentIndicator() const;
    AboutBox& About() { return *about_; }

    // The function buttons follow the settings: visibility flags and hints.
    void UpdateFunctionButtons();

public slots:
    void OpenFeature(olva::Feature feature);
    void LeaveSystem();
    void ShowNotice(const QString& text, int timeoutMs);

signals:
    void ToolbarEnabledChanged(bool enabled);
    void StartupFinished(bool ready);
    void StatusWindowCreated(olva::InstrumentCheckWindow* window);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // F12 pulls the simulated instrument out or plugs it in, in every window of the
    // program and during a run (the windows are modal, so a shortcut would not reach).
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildToolbar();
    void BuildMenus();
    void BuildCentralArea();
    void RunFirstActivation();
    void RunFunctionButton(int button);
    QAction* AddFeatureAction(QToolBar* bar, Feature feature, const QString& caption,
                              const QString& hint, QIcon icon);
    void RefreshFeatureActions();
    void ShowInstrumentState(bool online);

    ShellBackend& backend_;
    MessagePresenter& messages_;
    TrayNotifier& tray_;
    AboutBox* about_;
    QToolBar* toolbar_ = nullptr;
    QLabel* statusTitle_ = nullptr;
    QLabel* databaseInUse_ = nullptr;
    QLabel* instrumentIndicator_ = nullptr;
    std::map<Feature, FeatureOpener> openers_;
    std::multimap<Feature, QAction*> featureActions_;
    std::array<QAction*, 6> functionActions_{};
    std::map<QString, QAction*> toolActions_;
    std::map<QString, QAction*> menuActions_;
    QList<QAction*> startupHiddenMenus_;
    bool startupPending_ = true;
    bool activationDone_ = false;
    bool ready_ = false;
    bool closed_ = false;
};

}  // namespace olva
