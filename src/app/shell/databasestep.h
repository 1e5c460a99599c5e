#pragma once
// The database start-up as the status window runs it, and the connections it opens,
// which the main window closes when it closes.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace olva {
namespace store {
struct DatabaseConnections;
}

class InstrumentCheckWindow;
class MessagePresenter;

class DatabaseStartupRunner {
public:
    virtual ~DatabaseStartupRunner() = default;
    // Runs the start-up with its progress on the window's lamps and bar. Returns the
    // ready state (false after a failure, whose message has been shown).
    virtual bool Run(InstrumentCheckWindow& window) = 0;
    virtual void Close() = 0;
    // The connections opened by a successful start-up (main database, knowledge base,
    // the maker's programmes); null where there are none (tests).
    virtual store::DatabaseConnections* Connections() { return nullptr; }
    // "数据库：服务器 …" or "数据库：本机 olva6.mdb" once a start-up chose; else empty.
    virtual std::string InUseText() const { return {}; }
};

// The records core's start-up over the data folder; pump lets window events run.
std::unique_ptr<DatabaseStartupRunner> MakeDatabaseStartupRunner(
    const std::filesystem::path& dataFolder, std::optional<std::string> databaseOption,
    MessagePresenter& messages, std::function<void()> pump);

}  // namespace olva
