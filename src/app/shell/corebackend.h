#pragma once
// The main window's backend over the program's cores: settings, meridian model, the
// instrument link with its device-change handler and start-up check, and the databases.

#include <QString>
#include <filesystem>
#include <optional>
#include <functional>
#include <memory>

#include "settings/settings.h"
#include "settings/settingsfile.h"
#include "app/shell/databasestep.h"
#include "widgets/programstate.h"
#include "app/shell/shellbackend.h"
#include "device/clock.h"
#include "device/devicelink.h"
#include "device/eventpump.h"
#include "device/hidplatform.h"
#include "device/instrumentconnection.h"
#include "device/instrumentstack.h"
#include "device/notifier.h"
#include "settings/settingsmodel.h"
#include "model/meridianmodel.h"

namespace olva {

class MessagePresenter;

struct CoreBackendParts {
    HidPlatform& platform;
    Clock& clock;
    EventPump& pump;
    Notifier& notifier;
    MessagePresenter& messages;
    std::filesystem::path dataFolder;
    std::optional<std::string> databaseOption;  // --database URI
};

class CoreBackend : public ShellBackend {
public:
    explicit CoreBackend(CoreBackendParts parts);
    ~CoreBackend() override;

    void Create() override;
    std::string DatabaseInUse() const override;
    Settings& CurrentSettings() override { return settings_; }
    void SaveCurrentSettings() override;
    // Writes the settings file without a word: whether it could, and why not. A file that
    // could not be read at start is not written over.
    SettingsFileResult WriteCurrentSettings();
    void EndStartupPending() override;
    bool RunStartup(InstrumentCheckWindow& window) override;
    bool InstrumentOnline() const override;
    void PlayTone(ToneKind kind) override;
    void SendCommand(const std::string& command) override;
    AboutInstrumentInfo AboutInfo() override;
    void CloseDatabases() override;
    void LaunchExternal(const std::string& program, const std::string& parameter) override;
    bool CanTogglePlug() const override { return static_cast<bool>(togglePlug_); }
    void TogglePlug() override;
    std::string ErrorMessage(const std::exception& error) const override;

    // Replaces the records core's start-up (tests of a failing start-up).
    void SetDatabaseStartup(std::unique_ptr<DatabaseStartupRunner> runner);
    // The simulated instrument's plug, for demonstrations.
    void SetPlugToggle(std::function<void()> toggle) { togglePlug_ = std::move(toggle); }
    // How long the status window takes to fade out (tests set 0).
    void SetFadeTiming(FadeTiming timing) { fadeTiming_ = std::move(timing); }

    // The meridian model again after the settings window saved.
    void ReloadMeridianModel() { meridians_ = MeridianModelFrom(settings_); }
    // Time spent in the fixed 1500 ms instrument check and the fade-out, and in the
    // database start-up, of the last start.
    long long FixedStartupMs() const { return fixedStartupMs_; }
    long long DatabaseStartupMs() const { return databaseStartupMs_; }

    DeviceLink& Link() { return instrument_.link; }
    InstrumentConnection& Connection() { return instrument_.connection; }
    const MeridianModel& Meridians() const { return meridians_; }
    const std::filesystem::path& DataFolder() const { return parts_.dataFolder; }
    bool ReadyState() const { return ready_; }
    // The settings file existed at start but could not be read; the windows' own saves of
    // the settings then leave it alone.
    bool SettingsFileUnreadable() const { return settingsFileUnreadable_; }

    // The current measurement, its subject and the other values held for the whole run.
    ProgramState& State() { return state_; }
    // The main database after a successful start-up; null before it and after closing.
    store::Database* MainDatabase();
    // The read-only knowledge base and the maker's programmes; null when not open.
    store::Database* KnowledgeBase();
    store::Database* MakerProgrammes();

private:
    CoreBackendParts parts_;
    InstrumentStack instrument_;
    Settings settings_;
    MeridianModel meridians_;
    std::unique_ptr<DatabaseStartupRunner> databases_;
    std::function<void()> togglePlug_;
    FadeTiming fadeTiming_;
    ProgramState state_;
    bool ready_ = false;
    bool settingsFileUnreadable_ = false;
    long long fixedStartupMs_ = 0;
    long long databaseStartupMs_ = 0;
};

}  // namespace olva
