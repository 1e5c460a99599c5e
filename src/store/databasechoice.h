#pragma once
// Which main database the program and its commands use: a PostgreSQL server named by
// "--database URI", else by the one line of "database.conf" in the data folder, else the
// data folder's own database file.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace olva::store {

class Database;

inline constexpr char kDatabaseConfFile[] = "database.conf";
inline constexpr char kDatabaseOption[] = "--database";

struct DatabaseChoice {
    std::string uri;  // empty: the data folder's database file
    bool IsServer() const { return !uri.empty(); }
};

// The option wins over the file; a line that is empty or starts with '#' in the file is
// skipped. Throws DatabaseError naming the file or the option when what it holds is no
// server address ("postgresql://user@host:port/dbname").
DatabaseChoice ChooseDatabase(const std::optional<std::string>& option,
                              const std::filesystem::path& dataFolder);

// What the status bar shows: "数据库：服务器 postgresql://olva@host/praxis" or
// "数据库：本机 olva6.mdb".
std::string DatabaseInUseText(const DatabaseChoice& choice);

// The value of "--database URI" or "--database=URI" among the arguments, and the arguments
// without it. A "--database" without a value gives an empty text.
std::optional<std::string> DatabaseArgument(const std::vector<std::string>& args);
std::vector<std::string> WithoutDatabaseArgument(const std::vector<std::string>& args);

// Connects to the server and creates or brings up to date the main database's tables
// there. Throws DatabaseError naming the server and the cause.
std::unique_ptr<Database> ConnectMainServer(const std::string& uri);

// The start-up message when the server cannot be used: it names the server and the cause,
// and says that nothing is written locally instead.
std::string ServerUnreachableMessage(const std::string& uri, const std::string& cause);

}  // namespace olva::store
