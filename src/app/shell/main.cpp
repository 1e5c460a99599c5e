// Program entry: the application title, the main window, the event loop.
//
//   olva [--data-dir DIR] [--simulate] [--startup-timing]
//
// --simulate plugs a simulated instrument with a virtual subject in at start (F12 pulls
// it out and plugs it in again); --startup-timing prints how long the start took.
//
// Each feature of the main window has one opener below; each fills its window's context
// member by member from the program's shared parts.

#include <QApplication>
#include <QElapsedTimer>
#include <QScreen>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "analysis/ui/analysisentry.h"
#include "analysis/ui/explanationwindow.h"
#include "app/shell/artwork.h"
#include "app/shell/branding.h"
#include "app/shell/corebackend.h"
#include "app/shell/mainwindow.h"
#include "app/shell/qteventpump.h"
#include "app/shell/traynotifier.h"
#include "app/ui/launchexternal.h"
#include "app/ui/messagewindow.h"
#include "settings/reportheader.h"
#include "settings/settingsfile.h"
#include "app/ui/settingswindow.h"
#include "compare/ui/comparetwowindow.h"
#include "compare/ui/multicomparewindow.h"
#include "device/hid/hidapiplatform.h"
#include "device/sim/demonstration.h"
#include "device/sim/simulatedplatform.h"
#include "history/measurementcsv.h"
#include "history/subjecthistory.h"
#include "history/ui/historyentry.h"
#include "measuring/ui/calibrationwindow.h"
#include "measuring/ui/locatorwindow.h"
#include "measuring/ui/measuringwindow.h"
#include "model/datetime.h"
#include "programmes/ui/programmeeditorwindow.h"
#include "store/backups.h"
#include "store/contentupdate.h"
#include "store/datafolder.h"
#include "store/datafolderlock.h"
#include "records/failure.h"
#include "records/measurementstore.h"
#include "records/ui/backupwindow.h"
#include "records/ui/manualentrywindow.h"
#include "records/ui/recordsentry.h"
#include "records/ui/recordswindow.h"
#include "transfer/ui/transferwindow.h"
#include "widgets/filedialogs.h"
#include "widgets/qtformat.h"

namespace {

struct Options {
    std::filesystem::path dataFolder;
    bool simulate = false;
    bool startupTiming = false;
};

int Usage(std::FILE* to) {
    std::fprintf(to, "usage: olva [--data-dir DIR] [--simulate] [--startup-timing]\n");
    return to == stdout ? 0 : 2;
}

// The command line; on an unknown option or a help request, the exit code instead.
std::optional<Options> ReadOptions(int& exitCode) {
    Options options;
    std::vector<std::string> args;
    for (const QString& argument : QApplication::arguments().mid(1))
        args.push_back(argument.toStdString());
    try {
        options.dataFolder =
            olva::store::DataDirArgument(args).value_or(olva::store::DefaultDataFolder());
    } catch (const std::invalid_argument&) {
        exitCode = Usage(stderr);
        return std::nullopt;
    }
    for (const std::string& arg : olva::store::WithoutDataDirArgument(args)) {
        if (arg == "--simulate") {
            options.simulate = true;
        } else if (arg == "--startup-timing") {
            options.startupTiming = true;
        } else if (arg == "--help" || arg == "-h") {
            exitCode = Usage(stdout);
            return std::nullopt;
        } else {
            std::fprintf(stderr, "olva: unknown option '%s'\n", arg.c_str());
            exitCode = Usage(stderr);
            return std::nullopt;
        }
    }
    return options;
}

// The transport to the instrument: the system's USB devices, or with --simulate a
// simulated instrument plugged in at start.
struct ProgramPlatform {
    std::unique_ptr<olva::HidPlatform> platform;
    // Set when the system's devices are used: it wakes the event pump.
    olva::SystemHidPlatform* system = nullptr;
    // Set with --simulate: the platform and the slot of its instrument.
    olva::SimulatedPlatform* simulated = nullptr;
    int simulatedSlot = -1;
};

ProgramPlatform MakePlatform(const Options& options, olva::Clock& clock) {
    ProgramPlatform made;
    if (options.simulate) {
        auto simulated = std::make_unique<olva::SimulatedPlatform>(clock);
        std::shared_ptr<olva::SimulatedInstrument> instrument = olva::DemonstrationInstrument();
        instrument->SetMeasurementCounter(12345);
        // Its trims are a little off, so a calibration has something to tune.
        instrument->SetTunedTrims(0x25, 0x28);
        made.simulatedSlot = simulated->Plug(instrument);
        made.simulated = simulated.get();
        made.platform = std::move(simulated);
    } else if (auto system = olva::CreateSystemHidPlatform()) {
        made.system = system.get();
        made.platform = std::move(system);
    } else {
        // Built without hidapi: the program runs offline.
        made.platform = std::make_unique<olva::SimulatedPlatform>(clock);
    }
    return made;
}

// The simulated operator touches the point the measuring window shows, as one who watches
// the screen (a clicked cell, the points of "重测"); none without a simulated instrument.
std::function<void(int)> LeadOperator(const ProgramPlatform& platform) {
    if (!platform.simulated) return {};
    return [simulated = platform.simulated, slot = platform.simulatedSlot](int point) {
        simulated->Instrument(slot).LeadOperator(point);
    };
}

// F12 pulls the simulated instrument out and plugs it in again.
std::function<void()> PlugToggle(olva::SimulatedPlatform* simulated, int slot) {
    return [simulated, slot] {
        if (simulated->IsPlugged(slot)) {
            simulated->Unplug(slot);
        } else {
            simulated->Replug(slot);
        }
        simulated->Poll();
    };
}

// What every feature opener works with; main() owns all of it for the program's life.
struct Program {
    olva::CoreBackend& backend;
    olva::MessagePresenter& messages;
    olva::Clock& clock;
    olva::EventPump& pump;
    const Options& options;
    // With --simulate: leads the simulated operator to the point a window shows.
    std::function<void(int point)> leadOperator = {};

    olva::ToneFn Tone() const {
        return [&b = backend](olva::ToneKind kind) { b.PlayTone(kind); };
    }
    // Keeps what a window changed of one concern of the settings and writes the settings
    // file; a failed write is shown and the values still hold for this run.
    template <typename Values>
    std::function<void(const Values&)> Keep(Values olva::Settings::*concern) const {
        return [&b = backend, concern](const Values& values) {
            b.CurrentSettings().*concern = values;
            b.SaveCurrentSettings();
        };
    }
};

void Launch(const std::string& program, const std::string& parameter) {
    olva::LaunchExternal(program, parameter);
}

void OpenSettings(const Program& program, QWidget* parent) {
    olva::SettingsWindow settings(program.backend.CurrentSettings(), program.options.dataFolder,
                                  program.messages, parent, Launch);
    settings.exec();
    program.backend.ReloadMeridianModel();
}

// While the report header is unset, asks once in the run whether to fill it in now and on
// yes opens the settings window on its fields.
void AskForReportHeader(const Program& program, QWidget* parent) {
    bool& asked = program.backend.State().reportHeaderAsked;
    if (asked || !olva::ReportHeaderUnset(program.backend.CurrentSettings().user.reportHeader))
        return;
    asked = true;
    if (!program.messages.ShowMessage(olva::kAskInquiry, olva::kReportHeaderQuestion)) return;
    olva::SettingsWindow settings(program.backend.CurrentSettings(), program.options.dataFolder,
                                  program.messages, parent, Launch);
    settings.ShowReportHeaderFields();
    settings.exec();
    program.backend.ReloadMeridianModel();
}

bool OpenAnalysis(const Program& program, QWidget* parent, olva::store::Database& db,
                  bool withHistory = true);

// "历次趋势分析" of the subject with that number over the main database `db`; each visit
// chosen there is handed to openVisit.
olva::history::HistoryContext HistoryContextFor(const Program& program, olva::store::Database& db,
                                                const std::string& custNo,
                                                std::function<void(std::int64_t)> openVisit) {
    return {
        .db = db,
        .custNo = custNo,
        .coefficients = program.backend.Meridians().Coefficients(),
        .order = program.backend.Meridians().Order(),
        .reportHeader = program.backend.CurrentSettings().user.reportHeader,
        .messages = program.messages,
        .playTone = program.Tone(),
        .openVisit = std::move(openVisit),
        .pictureFolder = program.options.dataFolder,
        .now = {},
    };
}

// The history opened from the records window: a visit chosen there becomes the current
// measurement and subject, as "载入资料" makes it, and opens in the analysis window over
// the history. True when a visit was loaded so.
bool OpenHistoryFromRecords(const Program& program, olva::store::Database& db,
                            const std::string& custNo) {
    // The records window whose button was pressed.
    QWidget* parent = QApplication::activeModalWidget();
    bool loaded = false;
    olva::history::HistoryContext context =
        HistoryContextFor(program, db, custNo, [&](std::int64_t mkey) {
            olva::ProgramState& state = program.backend.State();
            try {
                const std::optional<olva::records::MeasurementRow> row =
                    olva::records::ReadMeasurementRow(db, mkey);
                const std::optional<olva::records::SubjectRecord> subject =
                    olva::history::FindSubjectByNumber(db, custNo);
                if (!row || !subject) return;
                olva::records::LoadMeasurement(*subject, *row, state.record, state.subject);
            } catch (const std::exception& e) {
                olva::records::FailureReporter(program.messages).Report(e);
                return;
            }
            loaded = true;
            state.analysis.ResetForNewMeasurement();
            OpenAnalysis(program, parent, db, false);
        });
    olva::history::OpenHistoryWindow(parent, context);
    return loaded;
}

// The history opened from the analysis window: the visit chosen there is shown in that
// window (the history closes), not in a second analysis window.
std::optional<std::int64_t> OpenHistoryFromAnalysis(const Program& program,
                                                    olva::store::Database& db,
                                                    const std::string& custNo) {
    QWidget* parent = QApplication::activeModalWidget();
    std::optional<std::int64_t> chosen;
    olva::history::HistoryContext context =
        HistoryContextFor(program, db, custNo, [&chosen](std::int64_t mkey) { chosen = mkey; });
    context.closeOnVisit = true;
    olva::history::OpenHistoryWindow(parent, context);
    return chosen;
}

// The records windows over the main database, opened from the main window or from the
// measuring window; a new or loaded measurement sends the analysis back to its first page.
olva::records::RecordsContext RecordsContextFor(const Program& program,
                                                olva::store::Database& db) {
    olva::ProgramState& state = program.backend.State();
    const olva::DisplayOrder& order = program.backend.Meridians().Order();
    auto resetView = [&state] { state.analysis.ResetForNewMeasurement(); };
    return {
        .db = db,
        .record = state.record,
        .subject = state.subject,
        .sort = state.sort,
        .messages = program.messages,
        .order = order,
        .playTone = program.Tone(),
        .now = {},  // the real date-time, as everywhere in the program
        .manualEntry = olva::records::ManualEntryHook(
            db,
            {.messages = program.messages, .order = order, .now = {}, .resetViewState = resetView}),
        .openHistory =
            [&program, &db](const std::string& custNo) {
                return OpenHistoryFromRecords(program, db, custNo);
            },
        .writeMeasurementsCsv =
            [&program, &db](std::ostream& out, const olva::records::SubjectRecord* subject) {
                return olva::history::WriteMeasurementsCsv(
                    out, db, program.backend.Meridians().Coefficients(), subject);
            },
    };
}

void OpenRecords(const Program& program, QWidget* parent) {
    olva::store::Database* db = program.backend.MainDatabase();
    if (!db) return;
    olva::records::RecordsContext context = RecordsContextFor(program, *db);
    olva::records::OpenRecordsWindow(parent, context, olva::records::RecordsOpener::kMainWindow);
}

// The comparisons over the main database, with the coefficients and organisation lines
// in force.
olva::compare::CompareContext CompareContextFor(const Program& program,
                                                olva::records::RecordsContext& records) {
    const olva::Settings& settings = program.backend.CurrentSettings();
    return {
        .records = records,
        .coefficients = program.backend.Meridians().Coefficients(),
        .organisationLine1 = settings.user.reportHeader.userLine1,
        .organisationLine2 = settings.user.reportHeader.userLine2,
    };
}

void OpenMultiCompare(const Program& program, QWidget* parent) {
    olva::store::Database* db = program.backend.MainDatabase();
    if (!db) return;
    olva::records::RecordsContext records = RecordsContextFor(program, *db);
    olva::compare::CompareContext context = CompareContextFor(program, records);
    olva::compare::OpenMultiCompareWindow(parent, context,
                                          program.backend.State().compareSelection);
}

// The analysis window for the current measurement over the main database `db`.
olva::AnalysisContext AnalysisContextFor(const Program& program, olva::store::Database& db) {
    olva::ProgramState& state = program.backend.State();
    return {
        .db = db,
        .record = state.record,
        .subject = state.subject,
        .options = program.backend.CurrentSettings().analysis,
        .reportHeader = program.backend.CurrentSettings().user.reportHeader,
        .meridians = program.backend.Meridians(),
        .choices = state.analysis,
        .messages = program.messages,
        .playTone = program.Tone(),
        .now = {},
        .storeOptions = program.Keep(&olva::Settings::analysis),
        .pictureFolder = program.options.dataFolder,
        .maker = program.backend.MakerProgrammes(),
        .launch = Launch,
        .knowledge = program.backend.KnowledgeBase(),
        .openHistory =
            [&program, &db](const std::string& custNo) {
                return OpenHistoryFromAnalysis(program, db, custNo);
            },
        .askReportHeader =
            [&program] { AskForReportHeader(program, QApplication::activeWindow()); },
    };
}

// Opens the analysis window modally for the current measurement; false when there is
// nothing to analyse. Opened from the history (withHistory false) it offers no second one.
bool OpenAnalysis(const Program& program, QWidget* parent, olva::store::Database& db,
                  bool withHistory) {
    olva::AnalysisContext context = AnalysisContextFor(program, db);
    if (!withHistory) context.openHistory = {};
    return olva::OpenAnalysisWindow(parent, context);
}

// The measuring window; without a main database its save, records, analysis and
// comparison buttons stay disabled.
void OpenMeasuring(const Program& program, QWidget* parent) {
    olva::ProgramState& state = program.backend.State();
    auto resetView = [&state] { state.analysis.ResetForNewMeasurement(); };
    std::optional<olva::records::RecordsContext> records;
    std::function<bool(QWidget*)> save;
    std::function<bool(QWidget*)> read;
    std::function<void()> analysis;
    std::function<void()> compare;
    if (olva::store::Database* db = program.backend.MainDatabase()) {
        records.emplace(RecordsContextFor(program, *db));
        save = [&records](QWidget* over) {
            return olva::records::OpenSaveMeasurementWindow(over, *records);
        };
        read = [&records](QWidget* over) {
            return olva::records::OpenRecordsWindow(over, *records,
                                                    olva::records::RecordsOpener::kMeasuringWindow);
        };
        compare = [&program, &records, parent] {
            olva::compare::CompareContext context = CompareContextFor(program, *records);
            olva::compare::OpenCompareTwoWindow(parent, context);
        };
        analysis = [&program, db, parent] { OpenAnalysis(program, parent, *db); };
    }
    // Typing the values in needs no database: it changes the current measurement only.
    auto manualEntry = [&program, &state, resetView](QWidget* over) {
        olva::records::OpenManualEntryWindow(over,
                                             {
                                                 .messages = program.messages,
                                                 .order = program.backend.Meridians().Order(),
                                                 .now = {},
                                                 .resetViewState = resetView,
                                             },
                                             state.record);
    };
    olva::measuring::OpenMeasuringWindow(
        parent, {
                    .session =
                        {
                            .link = program.backend.Link(),
                            .connection = program.backend.Connection(),
                            .clock = program.clock,
                            .pump = program.pump,
                            .messages = program.messages,
                            .meridians = program.backend.Meridians(),
                            .record = state.record,
                            .subject = state.subject,
                            .pointsSinceCounterAdvanced = state.pointsSinceCounterAdvanced,
                            .resetViewState = resetView,
                            .now = {},
                        },
                    .options = program.backend.CurrentSettings().measuring,
                    .fullScales = program.backend.CurrentSettings().fullScales,
                    .storeOptions = program.Keep(&olva::Settings::measuring),
                    .dataFolder = program.options.dataFolder,
                    .save = save,
                    .read = read,
                    .manualEntry = manualEntry,
                    .analysis = analysis,
                    .compare = compare,
                    .pointShown = program.leadOperator,
                });
}

// "经络解说": the meridian explanation browser over the knowledge base.
void OpenExplanation(const Program& program, QWidget* parent) {
    olva::store::Database* knowledge = program.backend.KnowledgeBase();
    if (!knowledge) return;
    olva::ExplanationContext context{
        .knowledge = *knowledge,
        .messages = program.messages,
        .playTone = program.Tone(),
    };
    olva::OpenExplanationWindow(parent, context);
}

// The user's own expert programmes in the main database.
void OpenProgrammes(const Program& program, QWidget* parent) {
    olva::store::Database* db = program.backend.MainDatabase();
    if (!db) return;
    olva::programmes::OpenProgrammeEditor(parent, {
                                                      .db = *db,
                                                      .messages = program.messages,
                                                      .playTone = program.Tone(),
                                                      .launch = Launch,
                                                  });
}

void OpenCalibration(const Program& program, QWidget* parent) {
    olva::measuring::OpenCalibrationWindow(
        parent,
        {
            .link = program.backend.Link(),
            .connection = program.backend.Connection(),
            .clock = program.clock,
            .pump = program.pump,
            .messages = program.messages,
            .settings = olva::measuring::CalibrationSettingsFrom(program.backend.CurrentSettings()),
            .store =
                [&b = program.backend](const olva::measuring::CalibrationSettings& values) {
                    olva::measuring::StoreCalibrationSettings(values, b.CurrentSettings());
                    return b.WriteCurrentSettings();
                },
            .today = [] { return olva::S(olva::ShortDateText(olva::NowDateTime())); },
        });
}

void OpenLocator(const Program& program, QWidget* parent) {
    const olva::Settings& settings = program.backend.CurrentSettings();
    olva::measuring::OpenLocatorWindow(
        parent, {
                    .link = program.backend.Link(),
                    .connection = program.backend.Connection(),
                    .clock = program.clock,
                    .pump = program.pump,
                    .stored = settings.locator,
                    .fullScaleProbeStandard = settings.fullScales.probeStandard,
                    .store = program.Keep(&olva::Settings::locator),
                });
}

// Import and export through the transfer database.
void OpenTransfer(const Program& program, QWidget* parent) {
    olva::store::Database* db = program.backend.MainDatabase();
    if (!db) return;
    olva::transfer::OpenTransferWindow(
        parent, {
                    .db = *db,
                    .dataFolder = program.options.dataFolder,
                    .messages = program.messages,
                    .playTone = program.Tone(),
                    .pumpEvents = [&pump = program.pump] { pump.ProcessEvents(); },
                });
}

// Backups of the main database.
void OpenBackup(const Program& program, QWidget* parent) {
    olva::store::Database* db = program.backend.MainDatabase();
    if (!db) return;
    olva::ProgramState& state = program.backend.State();
    olva::records::OpenBackupWindow(parent, {
                                                .db = *db,
                                                .dataFolder = program.options.dataFolder,
                                                .messages = program.messages,
                                                .playTone = program.Tone(),
                                                // The loaded measurement and subject belonged
                                                // to the replaced content.
                                                .afterRestore =
                                                    [&state] {
                                                        state.record.MKEY = 0;
                                                        state.subject = olva::CurrentSubject{};
                                                    },
                                                .now = {},
                                            });
}

// The first start of each day backs the main database up; a failure is reported and the
// program goes on.
void BackUpIfDue(const Program& program, bool ready) {
    olva::store::Database* db = program.backend.MainDatabase();
    if (!ready || !db) return;
    try {
        olva::store::WriteDailyBackupIfDue(*db, program.options.dataFolder, olva::NowDateTime());
    } catch (const std::exception& e) {
        olva::records::FailureReporter(program.messages)
            .Report(e, olva::records::FailedAction::kDailyBackup);
    }
}

void PrintStartupTiming(olva::CoreBackend& backend, const QElapsedTimer& sinceStart, bool ready) {
    const qint64 total = sinceStart.elapsed();
    const qint64 fixed = backend.FixedStartupMs();
    std::printf(
        "startup: ready=%d total=%lld ms, instrument check and fade=%lld ms, "
        "rest (to enabled toolbar)=%lld ms, database start-up=%lld ms\n",
        ready ? 1 : 0, static_cast<long long>(total), static_cast<long long>(fixed),
        static_cast<long long>(total - fixed), static_cast<long long>(backend.DatabaseStartupMs()));
    std::fflush(stdout);
}

// Each button of the main window to its opener.
void RegisterFeatures(olva::MainWindow& window, const Program& program) {
    auto add = [&window, &program](olva::Feature feature, void (*open)(const Program&, QWidget*)) {
        window.SetFeatureOpener(feature,
                                [&program, open](QWidget* parent) { open(program, parent); });
    };
    add(olva::Feature::kSettings, OpenSettings);
    add(olva::Feature::kRecords, OpenRecords);
    add(olva::Feature::kMultiCompare, OpenMultiCompare);
    add(olva::Feature::kMeasure, OpenMeasuring);
    add(olva::Feature::kExplanation, OpenExplanation);
    add(olva::Feature::kProgrammes, OpenProgrammes);
    add(olva::Feature::kCalibration, OpenCalibration);
    add(olva::Feature::kLocator, OpenLocator);
    add(olva::Feature::kTransfer, OpenTransfer);
    add(olva::Feature::kBackup, OpenBackup);
}

}  // namespace

int main(int argc, char** argv) {
    QElapsedTimer sinceStart;
    sinceStart.start();
    // The usage is printed before the toolkit starts, so it needs no display.
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--help" || std::string_view(argv[i]) == "-h")
            return Usage(stdout);
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromUtf8(olva::branding::kApplicationTitle));
    QApplication::setWindowIcon(olva::ProgramIcon());
    olva::UseChineseToolkitTexts();

    int exitCode = 0;
    const std::optional<Options> read = ReadOptions(exitCode);
    if (!read) return exitCode;
    const Options& options = *read;
    // One program per data folder, before any file in it is touched. The lock goes with the
    // process, so one left by a program that crashed is taken over.
    std::string lockError;
    const auto folderLock = olva::store::DataFolderLock::Take(options.dataFolder, 0, &lockError);
    if (!folderLock) {
        olva::MessageWindow refusal;
        refusal.ShowMessage(olva::kInformImportant, lockError);
        return 1;
    }
    // The default data folder holds every patient's record: it and its databases are the
    // owner's alone. A folder chosen with --data-dir is left as the user set it.
    std::error_code sameFolder;
    if (std::filesystem::equivalent(options.dataFolder, olva::store::DefaultDataFolder(),
                                    sameFolder)) {
        olva::store::RestrictDataFolderToOwner(options.dataFolder);
    }
    // The shipped databases and pictures are put in place when missing, never over a
    // user's file; what cannot be copied is reported by the database start-up.
    olva::store::CopyShippedFiles(olva::store::ShippedDataFolder(), options.dataFolder);
    // A newer edition of the maker's texts and programmes replaces the data folder's copy,
    // which stays beside it.
    olva::store::UpdateShippedContent(olva::store::ShippedDataFolder(), options.dataFolder);

    olva::SteadyClock clock;
    ProgramPlatform platform = MakePlatform(options, clock);
    olva::QtEventPump pump(*platform.platform);
    if (platform.system) platform.system->SetWakeCallback([&pump] { pump.Wake(); });
    pump.StartIdlePolling(100);

    olva::MessageWindow messages;
    olva::TrayNotifier tray;
    olva::CoreBackend backend({
        .platform = *platform.platform,
        .clock = clock,
        .pump = pump,
        .notifier = tray,
        .messages = messages,
        .dataFolder = options.dataFolder,
    });
    if (platform.simulated)
        backend.SetPlugToggle(PlugToggle(platform.simulated, platform.simulatedSlot));

    const Program program{
        .backend = backend,
        .messages = messages,
        .clock = clock,
        .pump = pump,
        .options = options,
        .leadOperator = LeadOperator(platform),
    };
    // The first start is the one that writes the settings file.
    const bool firstStart = !std::filesystem::exists(olva::SettingsFilePath(options.dataFolder));
    olva::MainWindow window(backend, messages, tray);
    RegisterFeatures(window, program);
    // The timing is taken when the start-up ends, before any question of the first start.
    if (options.startupTiming) {
        QObject::connect(&window, &olva::MainWindow::StartupFinished,
                         [&backend, &sinceStart](bool ready) {
                             PrintStartupTiming(backend, sinceStart, ready);
                         });
    }
    if (firstStart) {
        QObject::connect(&window, &olva::MainWindow::StartupFinished,
                         [&program, &window](bool ready) {
                             if (ready) AskForReportHeader(program, &window);
                         });
    }
    QObject::connect(&window, &olva::MainWindow::StartupFinished,
                     [&program](bool ready) { BackUpIfDue(program, ready); });
    // Without a window manager (a bare X server) maximising alone leaves the window small.
    if (QScreen* screen = window.screen()) window.setGeometry(screen->availableGeometry());
    window.showMaximized();
    return QApplication::exec();
}
