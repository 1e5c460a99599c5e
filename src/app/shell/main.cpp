// Program entry: the application title, the main window, the event loop.
//
//   olva [--data-dir DIR] [--simulate] [--startup-timing]
//
// --simulate plugs a simulated instrument with a virtual subject in at start (F12 pulls
// it out and plugs it in again); --startup-timing prints how long the start took.
//
// Each feature of the main window has an opener in its window library over the program's
// shared parts; here they are put together.

#include <QApplication>
#include <QElapsedTimer>
#include <QScreen>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "analysis/ui/analysisentry.h"
#include "settings/settingsfile.h"
#include "app/shell/artwork.h"
#include "app/shell/branding.h"
#include "app/shell/corebackend.h"
#include "app/shell/mainwindow.h"
#include "app/shell/programstart.h"
#include "app/shell/qteventpump.h"
#include "app/shell/traynotifier.h"
#include "app/ui/launchexternal.h"
#include "app/ui/messagewindow.h"
#include "app/ui/settingsentry.h"
#include "compare/ui/compareentry.h"
#include "settings/reportheader.h"
#include "settings/settingsfile.h"
#include "history/measurementcsv.h"
#include "history/ui/historyentry.h"
#include "measuring/ui/measuringentry.h"
#include "programmes/ui/programmesentry.h"
#include "records/failure.h"
#include "store/backups.h"
#include "store/contentupdate.h"
#include "store/datafolder.h"
#include "store/datafolderlock.h"
#include "records/ui/recordsentry.h"
#include "records/ui/recordswindow.h"
#include "transfer/ui/transferwindow.h"
#include "widgets/filedialogs.h"
#include "widgets/programparts.h"

namespace {

bool OpenAnalysis(const olva::ProgramParts& parts, QWidget* parent, olva::store::Database& db,
                  bool withHistory);

// The records windows over the main database `db`, with the history of a subject and the
// CSV export; a visit chosen in the history opens in the analysis window over it.
olva::records::RecordsContext RecordsFor(const olva::ProgramParts& parts,
                                         olva::store::Database& db) {
    olva::records::RecordsContext context = olva::records::RecordsContextFor(parts, db);
    // The records window whose button was pressed: the history and the visits opened from
    // it stand over it.
    auto over = std::make_shared<QWidget*>(nullptr);
    context.openHistory = [&parts, &db, over](const std::string& custNo,
                                              const std::function<void(std::int64_t)>& openVisit) {
        *over = QApplication::activeModalWidget();
        olva::history::OpenHistory(*over, parts, db, custNo, openVisit, false);
    };
    // The history hides while the visit is on display, on the analysis window's first page.
    context.showVisit = [&parts, &db, over] {
        parts.state.analysis.ResetForNewMeasurement();
        OpenAnalysis(parts, *over, db, false);
    };
    context.writeMeasurementsCsv = [&parts, &db](std::ostream& out,
                                                 const olva::records::SubjectRecord* subject) {
        return olva::history::WriteMeasurementsCsv(out, db, parts.meridians.Coefficients(),
                                                   subject);
    };
    return context;
}

// Opens the analysis window modally for the current measurement; false when there is
// nothing to analyse. Its history shows the chosen visit in the same window; opened from
// the history (withHistory false) it offers no second one.
bool OpenAnalysis(const olva::ProgramParts& parts, QWidget* parent, olva::store::Database& db,
                  bool withHistory) {
    olva::AnalysisContext context = olva::AnalysisContextFor(parts, db);
    if (withHistory) {
        context.openHistory = [&parts, &db](const std::string& custNo) {
            std::optional<std::int64_t> chosen;
            olva::history::OpenHistory(
                QApplication::activeModalWidget(), parts, db, custNo,
                [&chosen](std::int64_t mkey) { chosen = mkey; }, true);
            return chosen;
        };
    }
    context.askReportHeader = [&parts] {
        olva::AskForReportHeader(QApplication::activeWindow(), parts);
    };
    return olva::OpenAnalysisWindow(parent, context);
}

void OpenRecords(QWidget* parent, const olva::ProgramParts& parts) {
    olva::store::Database* db = parts.mainDatabase();
    if (!db) return;
    olva::records::RecordsContext context = RecordsFor(parts, *db);
    olva::records::OpenRecordsWindow(parent, context, olva::records::RecordsOpener::kMainWindow);
}

void OpenMultiCompare(QWidget* parent, const olva::ProgramParts& parts) {
    olva::store::Database* db = parts.mainDatabase();
    if (!db) return;
    olva::records::RecordsContext records = RecordsFor(parts, *db);
    olva::compare::OpenMultiCompare(parent, parts, records);
}

// The measuring window; without a main database its save, records, analysis and
// comparison buttons stay disabled. Typing the values in needs no database: it changes
// the current measurement only.
void OpenMeasuring(QWidget* parent, const olva::ProgramParts& parts) {
    olva::measuring::MeasuringWindowContext context =
        olva::measuring::MeasuringWindowContextFor(parts);
    std::optional<olva::records::RecordsContext> records;
    if (olva::store::Database* db = parts.mainDatabase()) {
        records.emplace(RecordsFor(parts, *db));
        context.save = [&records](QWidget* over) {
            return olva::records::OpenSaveMeasurementWindow(over, *records);
        };
        context.read = [&records](QWidget* over) {
            return olva::records::OpenRecordsWindow(over, *records,
                                                    olva::records::RecordsOpener::kMeasuringWindow);
        };
        context.analysis = [&parts, db, parent] { OpenAnalysis(parts, parent, *db, true); };
        context.compare = [&parts, &records, parent] {
            olva::compare::OpenCompareTwo(parent, parts, *records);
        };
    }
    context.manualEntry = [&parts](QWidget* over) {
        olva::records::OpenManualEntryWindow(over, olva::records::ManualEntryContextFor(parts),
                                             parts.state.record);
    };
    olva::measuring::OpenMeasuringWindow(parent, std::move(context));
}

// Each button of the main window to its opener.
void RegisterFeatures(olva::MainWindow& window, const olva::ProgramParts& parts) {
    using Opener = void (*)(QWidget*, const olva::ProgramParts&);
    const std::pair<olva::Feature, Opener> openers[] = {
        {olva::Feature::kSettings, olva::OpenSettings},
        {olva::Feature::kRecords, OpenRecords},
        {olva::Feature::kMultiCompare, OpenMultiCompare},
        {olva::Feature::kMeasure, OpenMeasuring},
        {olva::Feature::kExplanation, olva::OpenExplanation},
        {olva::Feature::kProgrammes, olva::programmes::OpenProgrammes},
        {olva::Feature::kCalibration, olva::measuring::OpenCalibration},
        {olva::Feature::kLocator, olva::measuring::OpenLocator},
        {olva::Feature::kTransfer, olva::records::OpenTransfer},
        {olva::Feature::kBackup, olva::records::OpenBackup},
    };
    for (const auto& [feature, open] : openers) {
        window.SetFeatureOpener(feature, [&parts, open](QWidget* parent) { open(parent, parts); });
    }
}

}  // namespace

int main(int argc, char** argv) {
    QElapsedTimer sinceStart;
    sinceStart.start();
    // The usage is printed before the toolkit starts, so it needs no display.
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--help" || std::string_view(argv[i]) == "-h")
            return olva::Usage(stdout);
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromUtf8(olva::branding::kApplicationTitle));
    QApplication::setWindowIcon(olva::ProgramIcon());
    olva::UseChineseToolkitTexts();

    int exitCode = 0;
    const std::optional<olva::Options> read = olva::ReadOptions(exitCode);
    if (!read) return exitCode;
    const olva::Options& options = *read;
    // One program per data folder, before any file in it is touched. The lock goes with the
    // process, so one left by a program that crashed is taken over.
    std::string lockError;
    const auto folderLock = olva::store::DataFolderLock::Take(options.dataFolder, 0, &lockError);
    if (!folderLock) {
        olva::MessageWindow refusal;
        refusal.ShowMessage(olva::kInformImportant, lockError);
        return 1;
    }
    olva::PrepareDataFolder(options.dataFolder);

    olva::SteadyClock clock;
    olva::ProgramPlatform platform = olva::MakePlatform(options, clock);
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
        .databaseOption = options.database,
    });
    if (platform.simulated)
        backend.SetPlugToggle(olva::PlugToggle(platform.simulated, platform.simulatedSlot));

    const olva::ProgramParts parts{
        .link = backend.Link(),
        .connection = backend.Connection(),
        .clock = clock,
        .pump = pump,
        .messages = messages,
        .settings = backend.CurrentSettings(),
        .meridians = backend.Meridians(),
        .state = backend.State(),
        .dataFolder = options.dataFolder,
        .mainDatabase = [&backend] { return backend.MainDatabase(); },
        .knowledgeBase = [&backend] { return backend.KnowledgeBase(); },
        .makerProgrammes = [&backend] { return backend.MakerProgrammes(); },
        .playTone = [&backend](olva::ToneKind kind) { backend.PlayTone(kind); },
        .saveSettings = [&backend] { backend.SaveCurrentSettings(); },
        .writeSettings = [&backend] { return backend.WriteCurrentSettings(); },
        .reloadMeridians = [&backend] { backend.ReloadMeridianModel(); },
        .launch = olva::LaunchExternal,
        .leadOperator = olva::LeadOperator(platform),
    };
    // The first start is the one that writes the settings file.
    const bool firstStart = !std::filesystem::exists(olva::SettingsFilePath(options.dataFolder));
    olva::MainWindow window(backend, messages, tray);
    RegisterFeatures(window, parts);
    // The timing is taken when the start-up ends, before any question of the first start.
    if (options.startupTiming) {
        QObject::connect(&window, &olva::MainWindow::StartupFinished,
                         [&backend, &sinceStart](bool ready) {
                             olva::PrintStartupTiming(backend, sinceStart, ready);
                         });
    }
    if (firstStart) {
        QObject::connect(&window, &olva::MainWindow::StartupFinished,
                         [&parts, &window](bool ready) {
                             if (ready) olva::AskForReportHeader(&window, parts);
                         });
    }
    QObject::connect(&window, &olva::MainWindow::StartupFinished,
                     [&parts](bool ready) { olva::BackUpIfDue(parts, ready); });
    // Without a window manager (a bare X server) maximising alone leaves the window small.
    if (QScreen* screen = window.screen()) window.setGeometry(screen->availableGeometry());
    window.showMaximized();
    return QApplication::exec();
}
