#pragma once
// The database start-up: puts a main database of the current layout in place, opens the
// three connections, converts an old database when one waits, keeps it as a dated backup
// and recomputes every subject's latest-measurement date.
//
// The conversion never touches the main database in place: it fills a copy inside one
// transaction and takes the copy into use only when everything succeeded. The old
// database is moved to its backup name before the copy takes the main database's name;
// a start that finds a finished copy and no old database completes that last rename, so
// an interruption at any moment never converts the same rows twice.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/messages.h"
#include "store/database.h"
#include "store/databasechoice.h"
#include "store/startupview.h"

namespace olva::store {

struct DatabaseConnections {
    std::unique_ptr<Database> main;       // "olva6.mdb", shared read-write
    std::unique_ptr<Database> knowledge;  // "olvaCn.mdb", read only
    std::unique_ptr<Database> maker;      // "olvaMCn.mdb", read only
    void Close() {
        main.reset();
        knowledge.reset();
        maker.reset();
    }
};

inline constexpr char kMissingTemplateMessage[] =
    "您没有完全安装 O.L.V.A.，数据库不存在！请重新安装O.L.V.A.";
inline constexpr char kConnectionErrorMessage[] =
    "O.L.V.A.数据库启动错误！如果您的操作系统是 Windows 98, SE 或 NT 4.0，请先安装 Microsoft ADO "
    "驱动程序再执行";
inline constexpr char kConversionCaption[] = "DBT Prog:";
inline constexpr char kConversionStatus[] = "O.L.V.A. 数据库转换中，请稍候..";

// Names of the conversion's work files in the data folder.
inline constexpr char kConvertingFile[] = "olva6_converting.tmp";
inline constexpr char kConvertedFile[] = "olva6_converted.tmp";

struct StartupReport {
    bool converted = false;
    int rowsCopied[4] = {0, 0, 0, 0};  // OvCust, OvData, OvPro, OvPrDt
    std::string backupName;
    std::vector<std::string> details;  // causes behind the messages shown
};

class DatabaseStartup {
public:
    // now() gives the present local date-time (days since 30 December 1899).
    DatabaseStartup(std::filesystem::path dataFolder, MessagePresenter& messages,
                    StartupView& view, std::function<double()> now);

    // Clears readyState on failure; leaves it as it is otherwise. The connections that
    // opened are handed over in connections.
    void Run(bool& readyState, DatabaseConnections& connections);

    const StartupReport& Report() const { return report_; }

    // Rows copied between two event pumps and bar updates during the conversion.
    void SetRowsPerStep(int rows) { rowsPerStep_ = rows; }
    // Whether the main database is read whole for damage before it is used (on by default).
    // A command that only reads one subject leaves that to the program's start: at twenty
    // years of records the check reads hundreds of megabytes, and damage it would meet
    // still ends the command with the engine's error.
    void SetWholeFileCheck(bool on) { wholeFileCheck_ = on; }
    // The "--database" option given, which wins over the data folder's "database.conf".
    void SetDatabaseOption(std::optional<std::string> uri) { databaseOption_ = std::move(uri); }
    // The main database chosen by the last Run (a server or the data folder's file).
    const DatabaseChoice& Choice() const { return choice_; }

private:
    std::filesystem::path File(const char* name) const { return folder_ / name; }
    void Lamp(int number, LampState state);
    void Progress(int percent);
    void FinishInterruptedConversion();
    void ArrangeFiles();
    bool OpenConnections(DatabaseConnections& connections);
    void Convert(DatabaseConnections& connections, bool& readyState);
    void DiscardWorkFiles();

    std::filesystem::path folder_;
    MessagePresenter& messages_;
    StartupView& view_;
    std::function<double()> now_;
    StageLamps lamps_{};
    int progress_ = -1;
    StartupReport report_;
    std::string failureMessage_;
    int rowsPerStep_ = 1000;
    bool wholeFileCheck_ = true;
    std::optional<std::string> databaseOption_;
    DatabaseChoice choice_;
};

}  // namespace olva::store
