/*
 * Runs the records core's database start-up and draws its progress on the status window.
 * WindowStartupView passes status, caption, bar and lamp changes on to the window.
 * RecordsStartupRunner builds a fresh store::DatabaseStartup on each Run, keeps the connections it
 * opens for the main window, and keeps the in-use text only when the start-up succeeds.
 */
#include "app/shell/databasestep.h"

#include "app/shell/instrumentcheckwindow.h"
#include "model/datetime.h"
#include "store/databasestartup.h"

namespace olva {
namespace {

LampLight LightOf(store::LampState state) {
    switch (state) {
        case store::LampState::kOff: return LampLight::kOff;
        case store::LampState::kYellow: return LampLight::kYellow;
        case store::LampState::kGreen: return LampLight::kGreen;
    }
    // Reached only for a value outside the three listed states, which then shows as an unlit lamp.
    return LampLight::kOff;
}

// The database start-up drawn on the status window's lamps, caption, bar and status line.
class WindowStartupView : public store::StartupView {
public:
    WindowStartupView(InstrumentCheckWindow& window, std::function<void()> pump)
        : window_(window), pump_(std::move(pump)) {}
    void SetStatus(const std::string& text) override {
        window_.SetStatusLine(QString::fromStdString(text));
    }
    void SetCaption(const std::string& text) override {
        window_.SetCaption(QString::fromStdString(text));
    }
    void SetProgress(int percent) override { window_.SetProgress(percent); }
    void SetLamps(const store::StageLamps& lamps) override {
        // The store's lamps are indexed from 0 and the window's from 1, so lamps[0] lights window
        // lamp 1, up to kStageLampCount.
        for (int n = 1; n <= store::kStageLampCount; ++n) window_.SetLamp(n, LightOf(lamps[n - 1]));
    }
    void ProcessEvents() override { pump_(); }

private:
    InstrumentCheckWindow& window_;
    std::function<void()> pump_;
};

class RecordsStartupRunner : public DatabaseStartupRunner {
public:
    RecordsStartupRunner(std::filesystem::path dataFolder, std::optional<std::string> option,
                         MessagePresenter& messages, std::function<void()> pump)
        : folder_(std::move(dataFolder)),
          option_(std::move(option)),
          messages_(messages),
          pump_(std::move(pump)) {}

    bool Run(InstrumentCheckWindow& window) override {
        WindowStartupView view(window, pump_);
        // The start-up asks this lambda for the current date and time whenever it needs one.
        store::DatabaseStartup startup(folder_, messages_, view, [] { return NowDateTime(); });
        startup.SetDatabaseOption(option_);
        bool ready = true;  // set just before the start-up, which clears it on failure
        startup.Run(ready, connections_);
        // After a failure inUse_ is cleared, so DatabaseInUse shows nothing instead of the text of
        // an earlier run.
        inUse_ = ready ? store::DatabaseInUseText(startup.Choice()) : std::string();
        // Closes whatever the failed start-up had already opened.
        if (!ready) connections_.Close();
        return ready;
    }
    void Close() override { connections_.Close(); }
    // Points at the member itself, so the pointer is never null and stays valid as long as the
    // runner exists.
    store::DatabaseConnections* Connections() override { return &connections_; }
    std::string InUseText() const override { return inUse_; }

private:
    std::filesystem::path folder_;
    std::optional<std::string> option_;
    std::string inUse_;
    MessagePresenter& messages_;
    std::function<void()> pump_;
    store::DatabaseConnections connections_;
};

}  // namespace

std::unique_ptr<DatabaseStartupRunner> MakeDatabaseStartupRunner(
    const std::filesystem::path& dataFolder, std::optional<std::string> databaseOption,
    MessagePresenter& messages, std::function<void()> pump) {
    return std::make_unique<RecordsStartupRunner>(dataFolder, std::move(databaseOption), messages,
                                                  std::move(pump));
}

}  // namespace olva
