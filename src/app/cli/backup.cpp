// olva-cli backup: writes a backup of the main database now into the folder "backup" of
// the data folder (the newest 14 are kept) and prints its path.

#include <ostream>
#include <stdexcept>

#include "command.h"
#include "maindatabase.h"
#include "model/datetime.h"
#include "store/backups.h"
#include "store/database.h"
#include "store/datafolder.h"

namespace {

using namespace olva::store;

constexpr char kUsage[] = "backup [--data-dir DIR] [--database URI]";

int RunBackup(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::filesystem::path folder;
    try {
        if (!WithoutDataDirArgument(args).empty()) {
            err << "usage: olva-cli " << kUsage << "\n";
            return 2;
        }
        folder = DataDirArgument(args).value_or(DefaultDataFolder());
    } catch (const std::invalid_argument&) {
        err << "usage: olva-cli " << kUsage << "\n";
        return 2;
    }
    auto lock = olva::cli::LockDataFolder(folder, "backup", err);
    if (!lock) return 1;
    auto connections = olva::cli::OpenMainDatabase(folder, *lock, "backup", err);
    if (!connections) return 1;
    try {
        std::filesystem::path path =
            WriteBackup(*connections->main, folder, BackupKind::kManual, olva::NowDateTime());
        connections->Close();
        out << path.string() << "\n";
    } catch (const DatabaseError& e) {
        err << e.what() << "\n";
        return 1;
    }
    return 0;
}

const olva::cli::CommandRegistration kBackup("backup", kUsage, RunBackup);

}  // namespace
