// olva-cli export / import: the transfer window's steps without its questions (the command
// is the user's decision). The closing message (and any skip message) goes to stdout, an
// error message to stderr.

#include <optional>
#include <ostream>
#include <stdexcept>

#include "command.h"
#include "maindatabase.h"
#include "model/datetime.h"
#include "store/datafolder.h"
#include "transfer/transfer.h"

namespace {

using namespace olva::transfer;
using namespace olva::store;

// The usage texts are printed on any command-line error and registered with the commands below.
constexpr char kExportUsage[] =
    "export [--data-dir DIR] [--database URI] --to FOLDER [--programmes] [--cases]";
constexpr char kImportUsage[] =
    "import [--data-dir DIR] [--database URI] --from FOLDER [--programmes] [--cases] [--replace]";

// Ignores the transfer's progress and its leave-button state, since nothing here is shown.
class NoView : public TransferView {
public:
    void SetProgress(int) override {}
    void SetLeaveEnabled(bool) override {}
};

// dataFolder is the program's data folder; folder is the one given by --to or --from.
struct Request {
    std::filesystem::path dataFolder;
    std::filesystem::path folder;
    TransferChoice choice;
    bool replace = false;
};

// Nothing (after one line on err) when the command line is not valid.
std::optional<Request> Parse(const std::vector<std::string>& args, bool importing,
                             std::ostream& err) {
    // A bad data-folder option and a bad command line print the same usage line.
    const char* usage = importing ? kImportUsage : kExportUsage;
    const std::string folderOption = importing ? "--from" : "--to";
    Request request;
    try {
        request.dataFolder = DataDirArgument(args).value_or(DefaultDataFolder());
    } catch (const std::invalid_argument&) {
        err << "usage: olva-cli " << usage << "\n";
        return std::nullopt;
    }
    std::optional<std::string> folder;
    std::vector<std::string> rest = WithoutDataDirArgument(args);
    for (size_t i = 0; i < rest.size(); ++i) {
        const std::string& a = rest[i];
        // The folder option is taken once: a second --to or --from, or one with nothing after it,
        // falls through to the usage error. --replace is accepted only when importing.
        if (a == folderOption && i + 1 < rest.size() && !folder) {
            folder = rest[++i];
        } else if (a.rfind(folderOption + "=", 0) == 0 && !folder) {
            folder = a.substr(folderOption.size() + 1);
        } else if (a == "--programmes") {
            request.choice.programmes = true;
        } else if (a == "--cases") {
            request.choice.cases = true;
        } else if (a == "--replace" && importing) {
            request.replace = true;
        } else {
            err << "usage: olva-cli " << usage << "\n";
            return std::nullopt;
        }
    }
    // At least one of --programmes and --cases is needed, and an empty folder as in "--to=" is
    // refused.
    if (!folder || folder->empty() || !request.choice.Any()) {
        err << "usage: olva-cli " << usage << "\n";
        return std::nullopt;
    }
    request.folder = *folder;
    return request;
}

// Exit 2 for a bad command line, 1 when locking, opening or the transfer fails, 0 when the
// transfer is done.
int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
        bool importing) {
    std::optional<Request> request = Parse(args, importing, err);
    if (!request) return 2;
    const char* command = importing ? "import" : "export";
    auto lock = olva::cli::LockDataFolder(request->dataFolder, command, err);
    if (!lock) return 1;
    auto connections = olva::cli::OpenMainDatabase(request->dataFolder, *lock, command, err);
    if (!connections) return 1;
    NoView view;
    olva::SilentMessages messages;
    // SilentMessages stands in for the window's questions, so the session runs on the command
    // line's choices alone.
    TransferSession session({request->dataFolder, *connections->main, messages, {}, {},
                             olva::NowDateTime, false},
                            view);
    TransferOutcome outcome =
        importing ? session.Import(request->choice,
                                   request->replace ? ImportMode::kReplace : ImportMode::kAppend,
                                   request->folder)
                  : session.Export(request->choice, request->folder);
    // Closed before anything is reported, whatever the outcome.
    connections->Close();
    // Any result other than kDone puts only the message on stderr; skipped entries are printed
    // only on success, before the closing message.
    if (outcome.result != TransferOutcome::Result::kDone) {
        err << outcome.message << "\n";
        return 1;
    }
    for (const auto& skipped : outcome.skipped) out << skipped << "\n";
    out << outcome.message << "\n";
    return 0;
}

int RunExport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    return Run(args, out, err, false);
}

int RunImport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    return Run(args, out, err, true);
}

const olva::cli::CommandRegistration kExport("export", kExportUsage, RunExport);
const olva::cli::CommandRegistration kImport("import", kImportUsage, RunImport);

}  // namespace
