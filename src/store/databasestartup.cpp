#include "store/databasestartup.h"

#include <cmath>

#include "model/datetime.h"
#include "store/conversion.h"
#include "store/datafolderlock.h"
#include "store/errortext.h"
#include "store/fileops.h"
#include "store/schema.h"

namespace olva::store {
namespace fs = std::filesystem;

namespace {

constexpr const char* kConvertedTables[] = {"OvCust", "OvData", "OvPro", "OvPrDt"};

void RemoveWithJournal(const fs::path& path) {
    fs::path journal = path;
    journal += "-journal";
    // The journal goes first: a journal left beside a later file of the same name would
    // be played back into it.
    DeleteFileForce(journal);
    DeleteFileForce(path);
}

// The fixed start-up failure text, with what went wrong under it.
std::string FailureWithCause(const std::string& cause) {
    return std::string(kConnectionErrorMessage) + "\n原因：" + cause;
}

std::string JoinLines(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += (out.empty() ? "" : "; ") + l;
    return out;
}

}  // namespace

DatabaseStartup::DatabaseStartup(fs::path dataFolder, MessagePresenter& messages,
                                 StartupView& view, std::function<double()> now)
    : folder_(std::move(dataFolder)), messages_(messages), view_(view), now_(std::move(now)) {}

void DatabaseStartup::Lamp(int number, LampState state) {
    if (lamps_[number - 1] == state) return;
    lamps_[number - 1] = state;
    view_.SetLamps(lamps_);
}

void DatabaseStartup::Progress(int percent) {
    percent = std::clamp(percent, 0, 100);
    if (percent == progress_) return;
    progress_ = percent;
    view_.SetProgress(percent);
}

void DatabaseStartup::Run(bool& readyState, DatabaseConnections& connections) {
    report_ = {};
    lamps_.fill(LampState::kOff);
    lamps_[0] = LampState::kYellow;
    view_.SetLamps(lamps_);

    // The start-up moves, converts and replaces database files: never while another program
    // holds the folder. A caller that holds it already (the program, a command) is the
    // holder; otherwise the lock is held for the time of the start-up.
    std::unique_ptr<DataFolderLock> ownLock;
    if (!DataFolderLock::HeldHere(folder_)) {
        std::string lockError;
        ownLock = DataFolderLock::Take(folder_, 0, &lockError);
        if (!ownLock) {
            report_.details.push_back(lockError);
            messages_.ShowMessage(kInformImportant, lockError);
            readyState = false;
            view_.RequestClose();
            return;
        }
    }

    try {
        choice_ = ChooseDatabase(databaseOption_, folder_);
    } catch (const DatabaseError& e) {
        report_.details.push_back(e.what());
        messages_.ShowMessage(kInformImportant, e.what());
        readyState = false;
        view_.RequestClose();
        return;
    }
    if (choice_.IsServer()) {
        // The patient file lives on the server; only the knowledge base and the maker's
        // programmes are local. The data folder's own database file is left untouched, and
        // nothing is written there instead when the server cannot be used.
        Lamp(1, LampState::kGreen);
        Lamp(2, LampState::kYellow);
        if (!OpenConnections(connections)) {
            messages_.ShowMessage(kInformImportant, failureMessage_);
            readyState = false;
            view_.RequestClose();
            return;
        }
        for (int n = 1; n <= kStageLampCount; ++n) Lamp(n, LampState::kGreen);
        view_.RequestClose();
        return;
    }

    FinishInterruptedConversion();

    bool conversion = true;
    if (!FileExists(File(kTemplateFile))) {
        messages_.ShowMessage(kInformImportant, kMissingTemplateMessage);
        readyState = false;
        conversion = false;
    }

    ArrangeFiles();
    Lamp(1, LampState::kGreen);
    Lamp(2, LampState::kYellow);

    if (!OpenConnections(connections)) {
        messages_.ShowMessage(kInformImportant, failureMessage_);
        readyState = false;
        conversion = false;
    }
    Lamp(2, LampState::kGreen);

    bool conversionFailed = false;
    if (conversion && FileExists(File(kOldFile))) {
        if (!LooksLikeSqliteFile(File(kOldFile))) {
            messages_.ShowMessage(
                kInformAttention,
                "旧数据库 " + File(kOldFile).string() +
                    " 不是本版本能读取的格式（可能是旧版本的 Jet 数据库），这次不转换。\n"
                    "该文件保持原样，系统照常启动。");
        } else {
            Convert(connections, readyState);
            conversionFailed = !report_.converted;
        }
    }
    // A start-up that succeeded shows every stage as done, also the conversion stages it
    // had no old database for; after a failure the lamps show where it stopped.
    if (readyState && !conversionFailed) {
        for (int n = 1; n <= kStageLampCount; ++n) Lamp(n, LampState::kGreen);
    }
    view_.RequestClose();
}

void DatabaseStartup::FinishInterruptedConversion() {
    RemoveWithJournal(File(kConvertingFile));
    if (!FileExists(File(kConvertedFile))) return;
    if (FileExists(File(kOldFile))) {
        // The old database was not yet moved to its backup name: the copy is dropped and
        // the conversion runs again from the untouched files.
        RemoveWithJournal(File(kConvertedFile));
    } else {
        // The old database is already under its backup name: only the last rename of the
        // finished copy was missing.
        RenameReplacing(File(kConvertedFile), File(kMainFile));
    }
}

void DatabaseStartup::ArrangeFiles() {
    if (FileExists(File(kFreshMainFile))) {
        if (FileExists(File(kMainFile))) {
            RenameNoReplace(File(kMainFile), File(kOldFile));
        } else if (FileExists(File(kEarlierMainFile))) {
            RenameNoReplace(File(kEarlierMainFile), File(kOldFile));
        }
        RenameNoReplace(File(kFreshMainFile), File(kMainFile));
    } else if (FileExists(File(kEarlierMainFile))) {
        RenameNoReplace(File(kEarlierMainFile), File(kOldFile));
    }
    if (!FileExists(File(kMainFile))) CopyNoReplace(File(kTemplateFile), File(kMainFile));
}

bool DatabaseStartup::OpenConnections(DatabaseConnections& connections) {
    struct Step {
        std::unique_ptr<Database>& slot;
        const char* file;
        OpenMode mode;
        FileLayout layout;
    };
    Step steps[] = {
        {connections.main, kMainFile, OpenMode::kSharedReadWrite, FileLayout::kMain},
        {connections.knowledge, kKnowledgeFile, OpenMode::kReadOnly, FileLayout::kKnowledge},
        {connections.maker, kMakerFile, OpenMode::kReadOnly, FileLayout::kMaker},
    };
    const bool server = choice_.IsServer();
    try {
        for (Step& step : steps) {
            if (server && step.layout == FileLayout::kMain) continue;
            step.slot = std::make_unique<Database>(File(step.file), step.mode);
            std::vector<std::string> problems = CheckSchema(*step.slot, step.layout);
            if (!problems.empty()) {
                throw DatabaseError(File(step.file).string() + ": " + JoinLines(problems));
            }
        }
        if (server) {
            // The server's own checks stand for the file's damage check and indexes.
            try {
                connections.main = ConnectMainServer(choice_.uri);
            } catch (const std::exception& e) {
                report_.details.push_back(e.what());
                failureMessage_ = ServerUnreachableMessage(choice_.uri, e.what());
                connections.Close();
                return false;
            }
            return true;
        }
        // A damaged page would otherwise show only later, in the middle of some action.
        std::string findings;
        try {
            if (wholeFileCheck_) findings = QuickCheck(*connections.main);
        } catch (const DatabaseError& e) {
            findings = e.what();
        }
        if (!findings.empty()) {
            report_.details.push_back(findings);
            failureMessage_ = DamagedDatabaseMessage(File(kMainFile).string(), findings);
            connections.Close();
            return false;
        }
        EnsureLookupIndexes(*connections.main, FileLayout::kMain);
    } catch (const std::exception& e) {
        report_.details.push_back(e.what());
        failureMessage_ = FailureWithCause(e.what());
        connections.Close();
        return false;
    }
    return true;
}

void DatabaseStartup::DiscardWorkFiles() {
    RemoveWithJournal(File(kConvertingFile));
    RemoveWithJournal(File(kConvertedFile));
}

void DatabaseStartup::Convert(DatabaseConnections& connections, bool& readyState) {
    Lamp(3, LampState::kYellow);
    view_.SetCaption(kConversionCaption);
    view_.SetStatus(kConversionStatus);

    auto fail = [&](const std::string& cause) {
        DiscardWorkFiles();
        report_.details.push_back(cause);
        messages_.ShowMessage(kInformImportant,
                              "O.L.V.A. 数据库转换失败：" + cause + "\n旧数据库 " +
                                  File(kOldFile).string() +
                                  " 保持原样，主数据库没有改变；下次启动时将重新转换。");
    };

    try {
        DiscardWorkFiles();
        std::unique_ptr<Database> work = Database::Create(File(kConvertingFile));
        CopyDatabaseInto(*connections.main, *work);
        AttachOldDatabase(*work, File(kOldFile));
        {
            Transaction tx(*work);
            for (int t = 0; t < 4; ++t) {
                Progress(0);
                report_.rowsCopied[t] = CopyOldTable(
                    *work, kConvertedTables[t],
                    [&](int i, int n) {
                        view_.ProcessEvents();
                        Progress(static_cast<int>(std::lround(i * 100.0 / n)));
                    },
                    rowsPerStep_);
                // Lamps 3, 4 and 5 stand for subjects, measurements and programmes; lamp 6
                // stays lit until the old database is under its backup name.
                if (t < 3) {
                    Lamp(3 + t, LampState::kGreen);
                    Lamp(4 + t, LampState::kYellow);
                }
            }
            UpdateLatestMeasurements(*work);
            tx.Commit();
        }
        DetachOldDatabase(*work);
        work.reset();
        view_.ProcessEvents();
        if (!RenameNoReplace(File(kConvertingFile), File(kConvertedFile))) {
            throw DatabaseError("无法建立转换后的数据库 " + File(kConvertedFile).string());
        }
    } catch (const std::exception& e) {
        fail(e.what());
        return;
    }
    view_.ProcessEvents();

    // Backup: from here on the conversion is final.
    Progress(progress_ + 1);
    CalendarDateTime today = DecodeDateTime(now_());
    report_.backupName = BackupFileName(today.year, today.month, today.day);
    fs::path backup = File(report_.backupName.c_str());
    if (FileExists(backup)) DeleteFileForce(backup);
    if (!RenameNoReplace(File(kOldFile), backup)) {
        fail("无法将旧数据库改名为 " + backup.string());
        return;
    }
    Progress(progress_ + 4);
    view_.ProcessEvents();

    Lamp(6, LampState::kGreen);
    Lamp(7, LampState::kYellow);
    Progress(0);
    connections.main.reset();
    bool renamed = RenameReplacing(File(kConvertedFile), File(kMainFile));
    try {
        connections.main = std::make_unique<Database>(File(kMainFile), OpenMode::kSharedReadWrite);
    } catch (const std::exception& e) {
        report_.details.push_back(e.what());
        messages_.ShowMessage(kInformImportant, FailureWithCause(e.what()));
        readyState = false;
        return;
    }
    if (!renamed) {
        report_.details.push_back("无法启用转换后的数据库 " + File(kConvertedFile).string());
        messages_.ShowMessage(kInformImportant, FailureWithCause(report_.details.back()));
        readyState = false;
        return;
    }
    report_.converted = true;
    Progress(100);
    Lamp(7, LampState::kGreen);
}

}  // namespace olva::store
