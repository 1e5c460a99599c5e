/*
 * Connects the shell to the settings, the meridian model, the instrument stack and the databases.
 * Create loads the settings after the instrument handler is installed. RunStartup then runs the
 * instrument check and the database start-up on the same status window, one after the other, and
 * times each phase. Every save of the settings goes through WriteCurrentSettings, which will not
 * write a file that could not be read at start and always rebuilds the meridian model from the
 * settings in memory. The database accessors return null until a runner exists and holds
 * connections.
 */
#include "app/shell/corebackend.h"

#include "settings/settingsfile.h"
#include "settings/settingsmodel.h"
#include "app/shell/databasestep.h"
#include "app/shell/instrumentcheckwindow.h"
#include "app/ui/launchexternal.h"
#include "device/instrument.h"
#include "device/startupcheck.h"
#include "model/messages.h"
#include "store/databasestartup.h"
#include "records/failure.h"

namespace olva {
namespace {

// The instrument check drawn on the status window.
class CheckView : public StartupCheckView {
public:
    explicit CheckView(InstrumentCheckWindow& window) : window_(window) {}
    void SetFields(const std::string& model, const std::string& serialNumber,
                   const std::string& hardwareVersion) override {
        window_.SetFields(QString::fromStdString(model), QString::fromStdString(serialNumber),
                          QString::fromStdString(hardwareVersion));
    }
    void SetLed(LedColour colour) override { window_.SetLed(colour); }
    void SetProgress(int percent) override { window_.SetProgress(percent); }
    // The database start-up can show yellow, but the instrument check only switches its stage
    // lamps between green and off.
    void SetStageLamp(int lamp, bool on) override {
        window_.SetLamp(lamp, on ? LampLight::kGreen : LampLight::kOff);
    }
    void SetStatusLine(const std::string& text) override {
        window_.SetStatusLine(QString::fromStdString(text));
    }

private:
    InstrumentCheckWindow& window_;
};

}  // namespace

// instrument_ is built from the references in parts_ after parts_ has been moved in. This works
// because parts_ is declared first in the class; reordering the members would make instrument_
// read parts_ before it is initialised.
CoreBackend::CoreBackend(CoreBackendParts parts)
    : parts_(std::move(parts)),
      instrument_(parts_.clock, parts_.platform, parts_.pump, parts_.notifier),
      fadeTiming_(RealFadeTiming()) {}

CoreBackend::~CoreBackend() = default;

void CoreBackend::Create() {
    // The meridian tables are fixed; the model chosen by the settings follows them below.
    // Installing the handler looks at the devices at once: an instrument already plugged
    // in is found now, without a balloon.
    instrument_.Connect();
    parts_.pump.ProcessEvents();
    StartedSettings started =
        StartSettingsWithModel(parts_.dataFolder, TodayIsoDate(), parts_.messages);
    settings_ = std::move(started.settings);
    meridians_ = started.meridians;
    settingsFileUnreadable_ = started.fileUnreadable;
    state_.ClearCurrent();
}

void CoreBackend::SaveCurrentSettings() {
    // A settings file that could not be read at start is left as it is, without a word at
    // every window that closes.
    if (settingsFileUnreadable_) {
        // The meridian model is still rebuilt from the settings in memory, so the windows see what
        // the user chose even though nothing is written.
        ReloadMeridianModel();
        return;
    }
    const SettingsFileResult result = WriteCurrentSettings();
    // A successful save says nothing; only a failure shows its error text as an important message.
    if (!result.ok) parts_.messages.ShowMessage(kInformImportant, result.error);
}

SettingsFileResult CoreBackend::WriteCurrentSettings() {
    SettingsFileResult result;
    const std::filesystem::path file = SettingsFilePath(parts_.dataFolder);
    if (settingsFileUnreadable_) {
        // Writing the values in memory would replace the user's settings with defaults.
        result = {false, "设定档 " + file.string() + " 在启动时无法读取，为免覆盖其中的设定，没有写入。"};
    } else {
        result = SaveSettingsFile(file, settings_);
    }
    // The model is rebuilt whether or not the write succeeded, so it always follows settings_.
    ReloadMeridianModel();
    return result;
}

void CoreBackend::SetDatabaseStartup(std::unique_ptr<DatabaseStartupRunner> runner) {
    databases_ = std::move(runner);
}

void CoreBackend::EndStartupPending() { instrument_.connection.SetStartupPending(false); }

bool CoreBackend::RunStartup(InstrumentCheckWindow& window) {
    // The window takes the fade timing before the check, so tests that set a zero fade finish
    // without waiting.
    window.SetFadeTiming(fadeTiming_);
    CheckView view(window);
    StartupCheck check(parts_.clock, parts_.pump, instrument_.link, instrument_.connection, view);
    const uint32_t checkStart = parts_.clock.NowMs();
    const StartupOutcome outcome = check.Run();
    fixedStartupMs_ = ElapsedMs(checkStart, parts_.clock.NowMs());
    // The runner is created on first use unless a test installed one through SetDatabaseStartup.
    // Its pump keeps the window responsive while the databases open.
    if (!databases_) {
        databases_ = MakeDatabaseStartupRunner(parts_.dataFolder, parts_.databaseOption,
                                               parts_.messages,
                                               [this] { parts_.pump.ProcessEvents(); });
    }
    const uint32_t databaseStart = parts_.clock.NowMs();
    // ready_ keeps the database result for ReadyState; the instrument outcome does not change it.
    ready_ = databases_->Run(window);
    databaseStartupMs_ = ElapsedMs(databaseStart, parts_.clock.NowMs());
    const uint32_t fadeStart = parts_.clock.NowMs();
    // Finish is told only whether the instrument check succeeded; a failed database start-up does
    // not change this argument.
    window.Finish(outcome == StartupOutcome::kSuccess);
    fixedStartupMs_ += ElapsedMs(fadeStart, parts_.clock.NowMs());
    return ready_;
}

bool CoreBackend::InstrumentOnline() const { return instrument_.connection.Online(); }

void CoreBackend::PlayTone(ToneKind kind) { instrument_.link.PlayTone(kind); }

void CoreBackend::SendCommand(const std::string& command) { instrument_.link.SendCommand(command); }

AboutInstrumentInfo CoreBackend::AboutInfo() {
    AboutInstrumentInfo info;
    // The serial number comes from the connection's stored info, while the hardware version below
    // is read from the device every time this is called.
    info.serialNumber = QString::fromStdString(instrument_.connection.Info().serialNumber);
    // The hardware version is read again now; without an instrument the line says so.
    if (HidDevice* device = instrument_.link.Instrument()) {
        const std::string version = device->IndexedString(3);
        // An empty answer from a present device is shown as an error text rather than as a blank
        // line.
        info.hardwareVersion =
            QString::fromStdString(version.empty() ? "USB Status Error!" : version);
    } else {
        info.hardwareVersion = QStringLiteral("None!");
    }
    info.measurementCounter = instrument_.link.ReadMeasurementCounter();
    return info;
}

// Empty before RunStartup has created a runner.
std::string CoreBackend::DatabaseInUse() const { return databases_ ? databases_->InUseText() : ""; }

store::Database* CoreBackend::MainDatabase() {
    // Each accessor checks twice: there may be no runner yet, and a runner may have no connections
    // (the base class returns null).
    store::DatabaseConnections* c = databases_ ? databases_->Connections() : nullptr;
    return c ? c->main.get() : nullptr;
}

store::Database* CoreBackend::KnowledgeBase() {
    store::DatabaseConnections* c = databases_ ? databases_->Connections() : nullptr;
    return c ? c->knowledge.get() : nullptr;
}

store::Database* CoreBackend::MakerProgrammes() {
    store::DatabaseConnections* c = databases_ ? databases_->Connections() : nullptr;
    return c ? c->maker.get() : nullptr;
}

void CoreBackend::CloseDatabases() {
    if (databases_) databases_->Close();
}

void CoreBackend::LaunchExternal(const std::string& program, const std::string& parameter) {
    olva::LaunchExternal(program, parameter);
}

void CoreBackend::TogglePlug() {
    // Does nothing unless SetPlugToggle installed a toggle; CanTogglePlug reports the same
    // condition.
    if (togglePlug_) togglePlug_();
}

std::string CoreBackend::ErrorMessage(const std::exception& error) const {
    // The exception is first mapped to a records failure, and that failure is then turned into
    // display text.
    return records::FailureText(records::FailureOf(error));
}

}  // namespace olva
