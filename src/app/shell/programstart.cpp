#include "app/shell/programstart.h"

#include <QApplication>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "app/shell/corebackend.h"
#include "device/sim/demonstration.h"
#include "model/datetime.h"
#include "store/backups.h"
#include "store/contentupdate.h"
#include "store/databasechoice.h"
#include "store/datafolder.h"

namespace olva {

int Usage(std::FILE* to) {
    std::fprintf(to, "usage: olva [--data-dir DIR] [--database URI] [--simulate] [--startup-timing]\n");
    return to == stdout ? 0 : 2;
}

std::optional<Options> ReadOptions(int& exitCode) {
    Options options;
    std::vector<std::string> args;
    for (const QString& argument : QApplication::arguments().mid(1))
        args.push_back(argument.toStdString());
    try {
        options.dataFolder = store::DataDirArgument(args).value_or(store::DefaultDataFolder());
    } catch (const std::invalid_argument&) {
        exitCode = Usage(stderr);
        return std::nullopt;
    }
    options.database = store::DatabaseArgument(args);
    if (options.database && options.database->empty()) {
        exitCode = Usage(stderr);
        return std::nullopt;
    }
    for (const std::string& arg : store::WithoutDatabaseArgument(store::WithoutDataDirArgument(args))) {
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

ProgramPlatform MakePlatform(const Options& options, Clock& clock) {
    ProgramPlatform made;
    if (options.simulate) {
        auto simulated = std::make_unique<SimulatedPlatform>(clock);
        std::shared_ptr<SimulatedInstrument> instrument = DemonstrationInstrument();
        instrument->SetMeasurementCounter(12345);
        // Its trims are a little off, so a calibration has something to tune.
        instrument->SetTunedTrims(0x25, 0x28);
        made.simulatedSlot = simulated->Plug(instrument);
        made.simulated = simulated.get();
        made.platform = std::move(simulated);
    } else if (auto system = CreateSystemHidPlatform()) {
        made.system = system.get();
        made.platform = std::move(system);
    } else {
        // Built without hidapi: the program runs offline.
        made.platform = std::make_unique<SimulatedPlatform>(clock);
    }
    return made;
}

std::function<void(int)> LeadOperator(const ProgramPlatform& platform) {
    if (!platform.simulated) return {};
    return [simulated = platform.simulated, slot = platform.simulatedSlot](int point) {
        simulated->Instrument(slot).LeadOperator(point);
    };
}

std::function<void()> PlugToggle(SimulatedPlatform* simulated, int slot) {
    return [simulated, slot] {
        if (simulated->IsPlugged(slot)) {
            simulated->Unplug(slot);
        } else {
            simulated->Replug(slot);
        }
        simulated->Poll();
    };
}

void PrepareDataFolder(const std::filesystem::path& dataFolder) {
    // The default data folder holds every patient's record: it and its databases are the
    // owner's alone. A folder chosen with --data-dir is left as the user set it.
    std::error_code sameFolder;
    if (std::filesystem::equivalent(dataFolder, store::DefaultDataFolder(), sameFolder)) {
        store::RestrictDataFolderToOwner(dataFolder);
    }
    // The shipped databases and pictures are put in place when missing, never over a
    // user's file; what cannot be copied is reported by the database start-up.
    store::CopyShippedFiles(store::ShippedDataFolder(), dataFolder);
    // A newer edition of the maker's texts and programmes replaces the data folder's copy,
    // which stays beside it.
    store::UpdateShippedContent(store::ShippedDataFolder(), dataFolder);
}

void BackUpIfDue(const ProgramParts& parts, bool ready) {
    store::Database* db = parts.mainDatabase();
    if (!ready || !db) return;
    try {
        store::WriteDailyBackupIfDue(*db, parts.dataFolder, NowDateTime());
    } catch (const std::exception& e) {
        parts.messages.ShowMessage(
            kInformAttention, std::string("今天的数据库备份无法写入，系统照常运行。\n") + e.what());
    }
}

void PrintStartupTiming(CoreBackend& backend, const QElapsedTimer& sinceStart, bool ready) {
    const qint64 total = sinceStart.elapsed();
    const qint64 fixed = backend.FixedStartupMs();
    std::printf(
        "startup: ready=%d total=%lld ms, instrument check and fade=%lld ms, "
        "rest (to enabled toolbar)=%lld ms, database start-up=%lld ms\n",
        ready ? 1 : 0, static_cast<long long>(total), static_cast<long long>(fixed),
        static_cast<long long>(total - fixed), static_cast<long long>(backend.DatabaseStartupMs()));
    std::fflush(stdout);
}

}  // namespace olva
