// olva-cli startup: runs the database start-up on the data folder and prints its progress
// as lines; an administrator's migration tool.

#include <ostream>
#include <stdexcept>

#include "command.h"
#include "maindatabase.h"
#include "model/datetime.h"
#include "model/messages.h"
#include "store/contentupdate.h"
#include "store/databasestartup.h"
#include "store/datafolder.h"
#include "store/datafolderlock.h"

namespace {

using namespace olva::store;

// Prints start-up progress as lines on the given stream: each status text and percentage as it
// arrives, lamps only when they change, and captions not at all.
class PrintingView : public StartupView {
public:
    explicit PrintingView(std::ostream& out) : out_(out) {}
    void SetStatus(const std::string& text) override { out_ << "status " << text << "\n"; }
    void SetCaption(const std::string&) override {}
    void SetProgress(int percent) override { out_ << "progress " << percent << "\n"; }
    void SetLamps(const StageLamps& lamps) override {
        for (int i = 0; i < kStageLampCount; ++i) {
            // A lamp prints only when it differs from the last set and is not off, so a lamp going
            // back to off prints nothing; lamps {green, off} after {off, off} print just "lamp 1
            // green". Any state that is neither off nor green prints as yellow.
            if (lamps[i] != shown_[i] && lamps[i] != LampState::kOff) {
                out_ << "lamp " << i + 1 << (lamps[i] == LampState::kGreen ? " green" : " yellow")
                     << "\n";
            }
        }
        // Stored after the loop so the next call compares against this whole set, lamps that
        // turned off included.
        shown_ = lamps;
    }

private:
    std::ostream& out_;
    StageLamps shown_{};
};

class PrintingMessages : public olva::MessagePresenter {
public:
    explicit PrintingMessages(std::ostream& out) : out_(out) {}
    // Every message becomes one stdout line and is answered true, whatever its first argument.
    bool ShowMessage(int, const std::string& text) override {
        out_ << text << "\n";
        return true;
    }

private:
    std::ostream& out_;
};

int RunStartup(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::filesystem::path folder;
    try {
        // Any argument besides the data-folder option is a usage error with exit 2;
        // DataDirArgument may throw std::invalid_argument, which also gives exit 2.
        if (!WithoutDataDirArgument(args).empty()) {
            err << "usage: olva-cli startup [--data-dir DIR]\n";
            return 2;
        }
        folder = DataDirArgument(args).value_or(DefaultDataFolder());
    } catch (const std::invalid_argument& e) {
        err << "olva-cli startup: " << e.what() << "\n";
        return 2;
    }
    // The same lock as the program's: a start-up never copies or converts beside another one.
    auto lock = olva::cli::LockDataFolder(folder, "startup", err);
    if (!lock) return 1;
    // Shipped files are copied before the database start-up. Only a data folder that cannot be
    // created stops the run; single copy failures are reported on stderr and the run goes on.
    ShippedCopyResult copied = CopyShippedFiles(ShippedDataFolder(), folder);
    if (copied.folderMissing) {
        err << "olva-cli startup: cannot create the data folder " << folder.string() << "\n";
        return 1;
    }
    for (const auto& f : copied.failed) {
        err << "olva-cli startup: could not copy " << f.string() << " into the data folder\n";
    }
    // Replaced files are reported on stdout with their backup's file name; failed updates go to
    // stderr, and the folder keeps its older version.
    for (const ContentUpdate& u : UpdateShippedContent(ShippedDataFolder(), folder)) {
        if (u.replaced) {
            out << "updated " << u.file << ": content version " << u.from << " -> " << u.to
                << ", the old copy kept as " << u.backup.filename().string() << "\n";
        } else {
            err << "olva-cli startup: could not update " << u.file << " to content version "
                << u.to << "; the data folder keeps version " << u.from << "\n";
        }
    }

    PrintingView view(out);
    PrintingMessages messages(out);
    DatabaseStartup startup(folder, messages, view, olva::NowDateTime);
    startup.SetDatabaseOption(olva::cli::MainDatabaseOption());
    // Run may clear ready; the connections are closed straight after Run because nothing more here
    // uses them.
    bool ready = true;
    DatabaseConnections connections;
    startup.Run(ready, connections);
    connections.Close();
    // The report's details go to stderr whether or not the start-up succeeded; "ready" and exit 0
    // come only on success.
    for (const auto& detail : startup.Report().details) err << detail << "\n";
    if (!ready) return 1;
    out << "ready\n";
    return 0;
}

const olva::cli::CommandRegistration kStartup("startup", "startup [--data-dir DIR] [--database URI]", RunStartup);

}  // namespace
