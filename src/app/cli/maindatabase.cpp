#include "maindatabase.h"

#include <ostream>
#include <vector>

#include "model/datetime.h"
#include "model/messages.h"
#include "records/datafolder.h"

namespace olva::cli {
namespace {

class SilentView : public records::StartupView {
public:
    void SetStatus(const std::string&) override {}
    void SetCaption(const std::string&) override {}
    void SetProgress(int) override {}
    void SetLamps(const records::StageLamps&) override {}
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

std::unique_ptr<records::DataFolderLock> LockDataFolder(const std::filesystem::path& folder,
                                                        const std::string& command,
                                                        std::ostream& err) {
    bool inUse = false;
    std::string lockError;
    auto lock = records::DataFolderLock::Take(folder, kCliLockWaitMs, &lockError, &inUse);
    if (!lock) {
        if (inUse) {
            err << "olva-cli " << command << ": the data folder " << folder.string()
                << " is in use by another O.L.V.A. program\n";
        } else {
            err << "olva-cli " << command << ": cannot lock the data folder " << folder.string()
                << "\n";
        }
    }
    return lock;
}

std::unique_ptr<records::DatabaseConnections> OpenMainDatabase(const std::filesystem::path& folder,
                                                               const std::string& command,
                                                               std::ostream& err,
                                                               bool wholeFileCheck) {
    records::ShippedCopyResult copied =
        records::CopyShippedFiles(records::ShippedDataFolder(), folder);
    if (copied.folderMissing) {
        err << "olva-cli " << command << ": cannot create the data folder " << folder.string()
            << "\n";
        return nullptr;
    }
    SilentView view;
    CollectedMessages messages;
    records::DatabaseStartup startup(folder, messages, view, NowDateTime);
    startup.SetWholeFileCheck(wholeFileCheck);
    auto connections = std::make_unique<records::DatabaseConnections>();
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
