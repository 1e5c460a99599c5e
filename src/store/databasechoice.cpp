/*
 * Decides which main database the program uses. A server address given by the command-line option
 * comes first. Otherwise the first line of the configuration file in the data folder that is
 * neither blank nor starting with # is used. With neither, the choice is empty, which names the
 * local file. A value from either source that is not a server URI stops with a DatabaseError
 * rather than falling back. ConnectMainServer connects, creates the server schema and checks it,
 * gathering every problem into one error.
 */
#include "store/databasechoice.h"

#include <fstream>

#include "store/database.h"
#include "store/schema.h"
#include "store/serverengine.h"

namespace olva::store {
namespace {

// Spaces, tabs, CR and LF are stripped from both ends, so a CR left by getline on a file with CRLF
// line endings does not reach IsServerUri.
std::string Trimmed(std::string text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.back())) text.pop_back();
    std::size_t start = 0;
    while (start < text.size() && blank(text[start])) ++start;
    return text.substr(start);
}

}  // namespace

DatabaseChoice ChooseDatabase(const std::optional<std::string>& option,
                              const std::filesystem::path& dataFolder) {
    if (option) {
        const std::string uri = Trimmed(*option);
        if (!IsServerUri(uri)) {
            throw DatabaseError(std::string(kDatabaseOption) +
                                " 需要数据库服务器的地址，例如 postgresql://olva@localhost:5432/olva，"
                                "而不是「" + uri + "」。");
        }
        return {uri};
    }
    const std::filesystem::path conf = dataFolder / kDatabaseConfFile;
    std::error_code ec;
    // A missing file means the local database, but a file that exists and cannot be read is an
    // error, not a fallback.
    if (!std::filesystem::exists(conf, ec)) return {};
    std::ifstream in(conf);
    if (!in) throw DatabaseError("无法读取 " + conf.string());
    std::string line;
    while (std::getline(in, line)) {
        line = Trimmed(line);
        if (line.empty() || line.front() == '#') continue;
        if (!IsServerUri(line)) {
            throw DatabaseError(conf.string() +
                                " 中应是数据库服务器的地址，例如 postgresql://olva@localhost:5432/olva，"
                                "而不是「" + line + "」。");
        }
        return {line};
    }
    return {};
}

std::string DatabaseInUseText(const DatabaseChoice& choice) {
    if (choice.IsServer()) return "数据库：服务器 " + ShownServerUri(choice.uri);
    return std::string("数据库：本机 ") + kMainFile;
}

std::optional<std::string> DatabaseArgument(const std::vector<std::string>& args) {
    const std::string option = kDatabaseOption;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // The first occurrence wins. A bare option as the last argument returns an empty string
        // rather than nullopt, so the option still counts as given.
        if (args[i] == option) return i + 1 < args.size() ? args[i + 1] : std::string();
        if (args[i].rfind(option + "=", 0) == 0) return args[i].substr(option.size() + 1);
    }
    return std::nullopt;
}

std::vector<std::string> WithoutDatabaseArgument(const std::vector<std::string>& args) {
    const std::string option = kDatabaseOption;
    std::vector<std::string> rest;
    // Every occurrence is removed, together with the argument after each bare option, though
    // DatabaseArgument reads only the first.
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == option) {
            ++i;
            continue;
        }
        if (args[i].rfind(option + "=", 0) == 0) continue;
        rest.push_back(args[i]);
    }
    return rest;
}

std::unique_ptr<Database> ConnectMainServer(const std::string& uri) {
    std::unique_ptr<Database> db = Database::Connect(uri);
    // The schema is created first, so CheckSchema reports only what creation could not settle.
    EnsureServerSchema(*db);
    std::vector<std::string> problems = CheckSchema(*db, FileLayout::kMain);
    if (!problems.empty()) {
        std::string text = ShownServerUri(uri) + ":";
        for (const auto& p : problems) text += "\n" + p;
        throw DatabaseError(text);
    }
    return db;
}

std::string ServerUnreachableMessage(const std::string& uri, const std::string& cause) {
    // The engine's own words name the server already: they are given once.
    const std::string named = "无法连接数据库服务器 " + ShownServerUri(uri) + "：";
    const std::string why = cause.rfind(named, 0) == 0 ? cause.substr(named.size()) : cause;
    return "无法使用数据库服务器 " + ShownServerUri(uri) + "。\n原因：" + why +
           "\n本工作站不会改用本机的数据库，以免资料分散两处。请检查服务器、网络或 " +
           kDatabaseConfFile + " 后重新启动。";
}

}  // namespace olva::store
