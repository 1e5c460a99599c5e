// olva-cli migrate: moves the main database of a data folder onto an empty database on a
// PostgreSQL server in one transaction, checks the row counts and prints them. A server
// database that already holds rows is refused.

#include <ostream>
#include <stdexcept>

#include "command.h"
#include "maindatabase.h"
#include "store/database.h"
#include "store/databasechoice.h"
#include "store/datafolder.h"
#include "store/schema.h"
#include "store/serverengine.h"
#include "store/servermigration.h"

namespace {

using namespace olva::store;

constexpr char kUsage[] = "migrate --data-dir DIR --to URI";

int RunMigrate(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::filesystem::path folder;
    std::string uri;
    try {
        const auto dir = DataDirArgument(args);
        const std::vector<std::string> rest = WithoutDataDirArgument(args);
        if (!dir || rest.size() != 2 || rest[0] != "--to") {
            err << "usage: olva-cli " << kUsage << "\n";
            return 2;
        }
        folder = *dir;
        uri = rest[1];
    } catch (const std::invalid_argument&) {
        err << "usage: olva-cli " << kUsage << "\n";
        return 2;
    }
    if (!IsServerUri(uri)) {
        err << "olva-cli migrate: --to needs a server address (postgresql://user@host:port/dbname), "
            << "not '" << uri << "'\n";
        return 2;
    }
    const std::filesystem::path file = folder / kMainFile;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        err << "olva-cli migrate: " << file.string() << " does not exist\n";
        return 1;
    }
    auto lock = olva::cli::LockDataFolder(folder, "migrate", err);
    if (!lock) return 1;
    try {
        Database from(file, OpenMode::kReadOnly);
        if (const auto problems = CheckSchema(from, FileLayout::kMain); !problems.empty()) {
            err << "olva-cli migrate: " << file.string() << ": " << problems.front()
                << " (start the program once on this folder to bring it up to date)\n";
            return 1;
        }
        std::unique_ptr<Database> to = ConnectMainServer(uri);
        for (const TableCount& c : CopyMainDatabaseToServer(from, *to)) {
            out << c.table << " " << c.rows << "\n";
        }
    } catch (const DatabaseError& e) {
        err << "olva-cli migrate: " << e.what() << "\n";
        return 1;
    }
    return 0;
}

const olva::cli::CommandRegistration kMigrate("migrate", kUsage, RunMigrate);

}  // namespace
