// Program entry: the application title, the main window, the event loop.
//
//   olva [--data-dir DIR] [--simulate] [--startup-timing]
//
// --simulate plugs a simulated instrument with a virtual subject in at start (F12 pulls
// it out and plugs it in again); --startup-timing prints how long the start took.

#include <QApplication>
#include <QElapsedTimer>
#include <QScreen>
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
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
#include "app/ui/settingswindow.h"
#include "device/hid/hidapiplatform.h"
#include "device/sim/demonstration.h"
#include "device/sim/simulatedplatform.h"
#include "measuring/ui/calibrationwindow.h"
#include "measuring/ui/locatorwindow.h"
#include "measuring/ui/measuringwindow.h"
#include "model/datetime.h"
#include "programmes/ui/programmeeditorwindow.h"
#include "records/datafolder.h"
#include "records/datafolderlock.h"
#include "records/ui/manualentrywindow.h"
#include "records/ui/recordsentry.h"
#include "compare/ui/comparetwowindow.h"
#include "compare/ui/multicomparewindow.h"
#include "records/ui/recordswindow.h"
#include "widgets/qtformat.h"
#include "widgets/filedialogs.h"
#include "records/ui/backupwindow.h"
#include "records/ui/transferwindow.h"
#include "records/backups.h"
#include "model/datetime.h"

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

}  // namespace

int main(int argc, char** argv) {
    QElapsedTimer sinceStart;
    sinceStart.start();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromUtf8(olva::branding::kApplicationTitle));
    QApplication::setWindowIcon(olva::ProgramIcon());
    olva::InstallQtChineseTexts(app);

    Options options;
    std::vector<std::string> args;
    for (const QString& argument : QApplication::arguments().mid(1))
        args.push_back(argument.toStdString());
    try {
        options.dataFolder =
            olva::records::DataDirArgument(args).value_or(olva::records::DefaultDataFolder());
    } catch (const std::invalid_argument&) {
        return Usage(stderr);
    }
    for (const std::string& arg : olva::records::WithoutDataDirArgument(args)) {
        if (arg == "--simulate") {
            options.simulate = true;
        } else if (arg == "--startup-timing") {
            options.startupTiming = true;
        } else if (arg == "--help" || arg == "-h") {
            return Usage(stdout);
        } else {
            std::fprintf(stderr, "olva: unknown option '%s'\n", arg.c_str());
            return Usage(stderr);
        }
    }
    // One program per data folder, before any file in it is touched. The lock goes with the
    // process, so one left by a program that crashed is taken over.
    std::string lockError;
    const auto folderLock = olva::records::DataFolderLock::Take(options.dataFolder, 0, &lockError);
    if (!folderLock) {
        olva::MessageWindow refusal;
        refusal.ShowMessage(olva::kInformImportant, lockError);
        return 1;
    }
    // The shipped databases and pictures are put in place when missing, never over a
    // user's file; what cannot be copied is reported by the database start-up.
    olva::records::CopyShippedFiles(olva::records::ShippedDataFolder(), options.dataFolder);

    olva::SteadyClock clock;
    std::unique_ptr<olva::HidPlatform> platform;
    std::shared_ptr<olva::SimulatedInstrument> instrument;
    int simulatedSlot = -1;
    olva::SystemHidPlatform* systemPlatform = nullptr;
    if (options.simulate) {
        auto simulated = std::make_unique<olva::SimulatedPlatform>(clock);
        instrument = olva::DemonstrationInstrument();
        instrument->SetMeasurementCounter(12345);
        // Its trims are a little off, so a calibration has something to tune.
        instrument->SetTunedTrims(0x25, 0x28);
        simulatedSlot = simulated->Plug(instrument);
        platform = std::move(simulated);
    } else if (auto system = olva::CreateSystemHidPlatform()) {
        systemPlatform = system.get();
        platform = std::move(system);
    } else {
        // Built without hidapi: the program runs offline.
        platform = std::make_unique<olva::SimulatedPlatform>(clock);
    }

    olva::QtEventPump pump(*platform);
    if (systemPlatform) systemPlatform->SetWakeCallback([&pump] { pump.Wake(); });
    pump.StartIdlePolling(100);

    olva::MessageWindow messages;
    olva::TrayNotifier tray;
    olva::CoreBackend backend({*platform, clock, pump, tray, messages, options.dataFolder});
    if (options.simulate) {
        auto* simulated = static_cast<olva::SimulatedPlatform*>(platform.get());
        backend.SetPlugToggle([simulated, simulatedSlot] {
            if (simulated->IsPlugged(simulatedSlot)) {
                simulated->Unplug(simulatedSlot);
            } else {
                simulated->Replug(simulatedSlot);
            }
            simulated->Poll();
        });
    }

    olva::MainWindow window(backend, messages, tray);
    window.SetFeatureOpener(olva::Feature::kSettings, [&](QWidget* parent) {
        olva::SettingsWindow settings(backend.CurrentSettings(), options.dataFolder, messages,
                                      parent,
                                      [](const std::string& program, const std::string& parameter) {
                                          olva::LaunchExternal(program, parameter);
                                      });
        settings.exec();
        backend.ReloadMeridianModel();
    });
    // The records windows over the main database, opened from the main window or from the
    // measuring window; a new or loaded measurement sends the analysis back to its first page.
    auto recordsContext = [&](olva::records::Database& db) {
        olva::ProgramState& state = backend.State();
        return olva::records::RecordsContext{
            db,
            state.record,
            state.subject,
            state.sort,
            messages,
            backend.Meridians().Order(),
            [&backend](int kind) { backend.PlayTone(kind); },
            {},
            olva::records::ManualEntryHook(db,
                                           {messages, backend.Meridians().Order(), {}, [&state] {
                                                state.analysis.ResetForNewMeasurement();
                                            }})};
    };
    window.SetFeatureOpener(olva::Feature::kRecords, [&](QWidget* parent) {
        olva::records::Database* db = backend.MainDatabase();
        if (!db) return;
        olva::records::RecordsContext context = recordsContext(*db);
        olva::records::OpenRecordsWindow(parent, context,
                                         olva::records::RecordsOpener::kMainWindow);
    });
    // The comparisons over the main database, with the coefficients and organisation lines
    // in force.
    auto compareContext = [&](olva::records::RecordsContext& records) {
        const olva::Settings& settings = backend.CurrentSettings();
        return olva::compare::CompareContext{records, backend.Meridians().Coefficients(),
                                             settings.userLine1, settings.userLine2};
    };
    window.SetFeatureOpener(olva::Feature::kMultiCompare, [&](QWidget* parent) {
        olva::records::Database* db = backend.MainDatabase();
        if (!db) return;
        olva::records::RecordsContext records = recordsContext(*db);
        olva::compare::CompareContext context = compareContext(records);
        olva::compare::OpenMultiCompareWindow(parent, context, backend.State().compareSelection);
    });
    window.SetFeatureOpener(olva::Feature::kMeasure, [&](QWidget* parent) {
        olva::ProgramState& state = backend.State();
        auto resetView = [&state] { state.analysis.ResetForNewMeasurement(); };
        std::optional<olva::records::RecordsContext> records;
        std::function<void()> analysis;
        std::function<void()> compare;
        if (olva::records::Database* db = backend.MainDatabase()) {
            records.emplace(recordsContext(*db));
            compare = [&compareContext, &records, parent] {
                olva::compare::CompareContext context = compareContext(*records);
                olva::compare::OpenCompareTwoWindow(parent, context);
            };
            analysis = [&backend, &messages, &state, &options, db, parent] {
                olva::AnalysisContext context{*db,
                                              state.record,
                                              state.subject,
                                              backend.CurrentSettings(),
                                              backend.Meridians(),
                                              state.analysis,
                                              messages,
                                              [&backend](int kind) { backend.PlayTone(kind); },
                                              {},
                                              [&backend] { backend.SaveCurrentSettings(); },
                                              options.dataFolder};
                context.knowledge = backend.KnowledgeBase();
                context.maker = backend.MakerProgrammes();
                context.launch = [](const std::string& program, const std::string& parameter) {
                    olva::LaunchExternal(program, parameter);
                };
                olva::OpenAnalysisWindow(parent, context);
            };
        }
        olva::measuring::OpenMeasuringWindow(parent, {{backend.Link(),
                                                       backend.Connection(),
                                                       clock,
                                                       pump,
                                                       messages,
                                                       backend.Meridians(),
                                                       state.record,
                                                       state.subject,
                                                       state.pointsSinceCounterAdvanced,
                                                       resetView,
                                                       {}},
                                                      backend.CurrentSettings(),
                                                      [&backend] { backend.SaveCurrentSettings(); },
                                                      options.dataFolder,
                                                      records ? &*records : nullptr,
                                                      analysis,
                                                      compare});
    });
    // "经络解说": the meridian explanation browser over the knowledge base.
    window.SetFeatureOpener(olva::Feature::kExplanation, [&](QWidget* parent) {
        olva::records::Database* knowledge = backend.KnowledgeBase();
        if (!knowledge) return;
        olva::ExplanationContext context{*knowledge, messages,
                                         [&backend](int kind) { backend.PlayTone(kind); }};
        olva::OpenExplanationWindow(parent, context);
    });
    // The user's own expert programmes in the main database.
    window.SetFeatureOpener(olva::Feature::kProgrammes, [&](QWidget* parent) {
        olva::records::Database* db = backend.MainDatabase();
        if (!db) return;
        olva::programmes::OpenProgrammeEditor(
            parent, {*db, messages, [&backend](int kind) { backend.PlayTone(kind); },
                     [](const std::string& program, const std::string& parameter) {
                         olva::LaunchExternal(program, parameter);
                     }});
    });
    window.SetFeatureOpener(olva::Feature::kCalibration, [&](QWidget* parent) {
        olva::measuring::OpenCalibrationWindow(
            parent, {backend.Link(), backend.Connection(), clock, pump, messages,
                     backend.CurrentSettings(), [&backend] { backend.SaveCurrentSettings(); },
                     [] { return olva::S(olva::ShortDateText(olva::NowDateTime())); }});
    });
    window.SetFeatureOpener(olva::Feature::kLocator, [&](QWidget* parent) {
        olva::measuring::OpenLocatorWindow(
            parent, {backend.Link(), backend.Connection(), clock, pump, backend.CurrentSettings(),
                     [&backend] { backend.SaveCurrentSettings(); }});
    });
    // Import and export through the transfer database; backups of the main database.
    window.SetFeatureOpener(olva::Feature::kTransfer, [&](QWidget* parent) {
        olva::records::Database* db = backend.MainDatabase();
        if (!db) return;
        olva::records::OpenTransferWindow(
            parent, {*db, options.dataFolder, messages,
                     [&backend](int kind) { backend.PlayTone(kind); },
                     [&pump] { pump.ProcessEvents(); }});
    });
    window.SetFeatureOpener(olva::Feature::kBackup, [&](QWidget* parent) {
        olva::records::Database* db = backend.MainDatabase();
        if (!db) return;
        olva::records::OpenBackupWindow(
            parent, {*db, options.dataFolder, messages,
                     [&backend](int kind) { backend.PlayTone(kind); },
                     [&backend] {
                         // The loaded measurement and subject belonged to the replaced content.
                         backend.State().record.MKEY = 0;
                         backend.State().subject = olva::CurrentSubject{};
                     },
                     {}});
    });
    // The first start of each day backs the main database up; a failure is reported and the
    // program goes on.
    QObject::connect(&window, &olva::MainWindow::StartupFinished, [&](bool ready) {
        olva::records::Database* db = backend.MainDatabase();
        if (!ready || !db) return;
        try {
            olva::records::WriteDailyBackupIfDue(*db, options.dataFolder, olva::NowDateTime());
        } catch (const std::exception& e) {
            messages.ShowMessage(olva::kInformAttention,
                                 std::string("今天的数据库备份无法写入，系统照常运行。\n") + e.what());
        }
    });
    if (options.startupTiming) {
        QObject::connect(&window, &olva::MainWindow::StartupFinished, [&](bool ready) {
            const qint64 total = sinceStart.elapsed();
            const qint64 fixed = backend.FixedStartupMs();
            std::printf(
                "startup: ready=%d total=%lld ms, instrument check and fade=%lld ms, "
                "rest (to enabled toolbar)=%lld ms, database start-up=%lld ms\n",
                ready ? 1 : 0, static_cast<long long>(total), static_cast<long long>(fixed),
                static_cast<long long>(total - fixed),
                static_cast<long long>(backend.DatabaseStartupMs()));
            std::fflush(stdout);
        });
    }
    // Without a window manager (a bare X server) maximising alone leaves the window small.
    if (QScreen* screen = window.screen()) window.setGeometry(screen->availableGeometry());
    window.showMaximized();
    return QApplication::exec();
}
