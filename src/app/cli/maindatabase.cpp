#include "maindatabase.h"

#include <ostream>
#include <system_error>
#include <vector>

#include "model/datetime.h"
#include "model/messages.h"
#include "store/databasechoice.h"
#include "store/datafolder.h"
#include "store/schema.h"

namespace olva::cli {
namespace {

class SilentView : public store::StartupView {
public:
    void SetStatus(const std::string&) override {}
    void SetCaption(const std::string&) override {}
    void SetProgress(int) override {}
    void SetLamps(const store::StageLamps&) override {}
};

class CollectedMessages : public MessagePresenter {
public:
    bool ShowMessage(int, const std::string& text) override {
        texts.push_back(text);
        return true;
    }
    std::vector<std::string> texts;
};

constexpr int kCliLockWaitMs = 20000;

std::optional<std::string>& DatabaseOptionSlot() {
    static std::optional<std::string> option;
    return option;
}

}  // namespace

void SetMainDatabaseOption(std::optional<std::string> uri) { DatabaseOptionSlot() = std::move(uri); }

const std::optional<std::string>& MainDatabaseOption() { return DatabaseOptionSlot(); }

bool TakesDatabaseOption(const std::string& command) {
    for (const char* name : {"analyse", "backup", "export", "history", "import", "report",
                             "startup", "store"}) {
        if (command == name) return true;
    }
    return false;
}

std::unique_ptr<store::Database> OpenMainForReading(const std::filesystem::path& folder) {
    const store::DatabaseChoice choice = store::ChooseDatabase(MainDatabaseOption(), folder);
    if (choice.IsServer()) return store::ConnectMainServer(choice.uri);
    const std::filesystem::path file = folder / store::kMainFile;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return nullptr;
    return std::make_unique<store::Database>(file, store::OpenMode::kReadOnly);
}

std::unique_ptr<store::DataFolderLock> LockDataFolder(const std::filesystem::path& folder,
                                                        const std::string& command,
                                                        std::ostream& err) {
    bool inUse = false;
    std::string lockError;
    auto lock = store::DataFolderLock::Take(folder, kCliLockWaitMs, &lockError, &inUse);
    if (!lock) {
        if (inUse) {
            err << "olva-cli " << command << ": 资料夹 " << folder.string()
                << " 正由另一个 O.L.V.A. 使用中，请等它结束后再试一次。\n";
        } else {
            err << "olva-cli " << command << ": " << lockError << "\n";
        }
        return lock;
    }
    // The default data folder holds every patient's record: it and its databases are
    // the owner's alone. A folder chosen with --data-dir is left as the user set it.
    std::error_code ec;
    if (std::filesystem::equivalent(folder, store::DefaultDataFolder(), ec)) {
        store::RestrictDataFolderToOwner(folder);
    }
    return lock;
}

std::unique_ptr<store::DatabaseConnections> OpenMainDatabase(const std::filesystem::path& folder,
                                                               const store::DataFolderLock&,
                                                               const std::string& command,
                                                               std::ostream& err,
                                                               bool wholeFileCheck) {
    store::ShippedCopyResult copied =
        store::CopyShippedFiles(store::ShippedDataFolder(), folder);
    if (copied.folderMissing) {
        err << "olva-cli " << command << ": cannot create the data folder " << folder.string()
            << "\n";
        return nullptr;
    }
    SilentView view;
    CollectedMessages messages;
    store::DatabaseStartup startup(folder, messages, view, NowDateTime);
    startup.SetWholeFileCheck(wholeFileCheck);
    startup.SetDatabaseOption(MainDatabaseOption());
    auto connections = std::make_unique<store::DatabaseConnections>();
    bool ready = true;
    startup.Run(ready, *connections);
    if (!ready || !connections->main) {
        for (const auto& text : messages.texts) err << text << "\n";
        for (const auto& detail : startup.Report().details) err << detail << "\n";
        return nullptr;
    }
    return connections;
}

}  // namespace olva::cli
