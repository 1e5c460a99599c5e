#include "maindatabase.h"

#include <ostream>
#include <system_error>
#include <vector>

#include "model/datetime.h"
#include "model/messages.h"
#include "store/datafolder.h"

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

}  // namespace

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
