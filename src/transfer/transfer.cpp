/*
 * Runs the two directions of a transfer between the main database and a transfer file, with
 * helpers for the transfer window's lists, buttons and file search. Export copies the template to
 * the work copy, attaches the main file (or a staging file filled from the server) to it read-only
 * as "src", copies the chosen tables in one transaction, then copies the work copy to the chosen
 * folder. Import gets the chosen file as the work copy, attaches it as "tran" to the main database
 * or a staging file, counts and checks its rows, backs up when replacing, and copies inside one
 * transaction, then from staging to the server when needed. While an action runs, ActionScope
 * keeps the leave button disabled, Advance moves the bar and Pump lets window events run.
 */
#include "transfer/transfer.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <system_error>

#include "model/datetime.h"
#include "store/backups.h"
#include "store/database.h"
#include "store/fileops.h"
#include "store/schema.h"
#include "store/servermigration.h"
#include "transfer/transfercopy.h"
#include "transfer/transferfiles.h"

namespace olva::transfer {
namespace fs = std::filesystem;

namespace {

// Alias of the work copy attached to the import target.
constexpr char kTransferAlias[] = "tran";
// Alias of the main or staging file attached to the export's transfer connection; CopyTable also
// uses it to pick that connection.
constexpr char kSourceAlias[] = "src";
constexpr char kImportFailed[] = "数据汇入失败，没有汇入任何资料，原有的数据保持不变。";
constexpr char kExportFailed[] = "数据导出失败 !!";

// The leave button is disabled while an action runs; the bar goes back to 0 at its end,
// whatever way it ends.
class ActionScope {
public:
    explicit ActionScope(TransferView& view) : view_(view) {
        view_.SetLeaveEnabled(false);
    }
    // Runs on every way out of Export or Import, thrown exceptions included, so the window never
    // stays locked.
    ~ActionScope() {
        view_.SetLeaveEnabled(true);
        view_.SetProgress(0);
    }

private:
    TransferView& view_;
};

// Detaches an attached database when the scope ends (after any transaction on it ended).
class AttachedScope {
public:
    AttachedScope(store::Database& db, const fs::path& file, const char* alias, bool readOnly)
        : db_(db), alias_(alias) {
        AttachDatabase(db, file, alias, readOnly);
    }
    ~AttachedScope() {
        // A destructor may run during unwinding, where a second exception would end the program,
        // so a failed detach is swallowed.
        try {
            DetachDatabase(db_, alias_);
        } catch (const store::DatabaseError&) {
            // Closing the connection detaches it as well.
        }
    }

private:
    store::Database& db_;
    std::string alias_;
};

// A main database on a server is not a file the transfer connection could attach: its rows
// pass through a file of the main layout in the data folder, made from the template and
// removed with this.
class Staging {
public:
    explicit Staging(const fs::path& dataFolder) : file_(dataFolder / "olva_transfer_staging.tmp") {
        // A staging file left by an earlier run is removed so its rows cannot mix with this run's.
        RemoveDatabaseFile(file_);
        if (CopyFileWithCode(dataFolder / store::kTemplateFile, file_) != 0) {
            throw store::DatabaseError("无法建立暂存档 " + file_.string());
        }
        db_ = std::make_unique<store::Database>(file_, store::OpenMode::kSharedReadWrite);
    }
    ~Staging() {
        // The connection is closed before the file is removed, so the file is no longer held open
        // when it is deleted.
        db_.reset();
        RemoveDatabaseFile(file_);
    }
    Staging(const Staging&) = delete;
    Staging& operator=(const Staging&) = delete;
    store::Database& Db() { return *db_; }
    const fs::path& File() const { return file_; }

private:
    fs::path file_;
    std::unique_ptr<store::Database> db_;
};

// The main tables a transfer of programmes and/or cases carries, in the order they go.
std::vector<const char*> ChosenTables(bool programmes, bool cases) {
    std::vector<const char*> tables;
    if (programmes) tables.insert(tables.end(), {"OvPro", "OvPrDt"});
    if (cases) tables.insert(tables.end(), {"OvCust", "OvData"});
    return tables;
}

}  // namespace

TransferSession::TransferSession(TransferParts parts, TransferView& view)
    : parts_(std::move(parts)), view_(view) {}

fs::path TransferSession::WorkCopy() const { return parts_.dataFolder / store::kTransferFile; }


void TransferSession::Tone(ToneKind kind) {
    if (parts_.playTone) parts_.playTone(kind);
}

bool TransferSession::Ask(int kind, const std::string& text) {
    // Without questions, as on the command line, every question counts as answered yes.
    if (!parts_.askQuestions) return true;
    return parts_.messages.ShowMessage(kind, text);
}

void TransferSession::Inform(int kind, const std::string& text) {
    parts_.messages.ShowMessage(kind, text);
}

void TransferSession::Advance(int steps) {
    // Each step is worth kTransferProgressStep units, capped at kTransferProgressUnits: from 0,
    // one step gives 5, and a copy step of 500 rows gives 2500, capped to 2000.
    const int units = std::min(kTransferProgressUnits, units_ + steps * kTransferProgressStep);
    // Once the cap is reached, further steps change nothing and the view is not called again.
    if (units == units_) return;
    units_ = units;
    view_.SetProgress(units_);
}

void TransferSession::Pump() {
    if (parts_.pumpEvents) parts_.pumpEvents();
}

void TransferSession::CopyTable(const std::string& table, const std::string& from,
                                const std::string& to, const std::string& orderField) {
    // An export reads "src" through its transfer connection; an import writes through importDb_,
    // the staging file or the main database.
    store::Database& db = from == kSourceAlias ? *transferDb_ : importDb_ ? *importDb_ : parts_.main;
    CopyTransferTable(
        db, {table, from, to, orderField},
        [&](int rows) {
            Advance(rows);
            Pump();
            if (stepHook_) stepHook_(table);
        },
        rowsPerStep_);
}

// The outcome comes by value, so messages already in skipped stay in the returned failure.
TransferOutcome TransferSession::Fail(TransferOutcome outcome, int kind, const std::string& text,
                                      ToneKind tone) {
    outcome.result = TransferOutcome::Result::kFailed;
    outcome.message = text;
    Tone(tone);
    Inform(kind, text);
    return outcome;
}

TransferOutcome TransferSession::Export(const TransferChoice& choice, const fs::path& folder) {
    TransferOutcome outcome;
    ActionScope scope(view_);
    // Reset on each action, since one session can run several exports and imports.
    units_ = 0;
    view_.SetProgress(0);
    Tone(ToneKind::kNotice);
    // A declined question returns the default outcome, kDeclined, with nothing touched.
    if (!Ask(kAskImportant, kExportQuestion)) return outcome;

    const fs::path work = WorkCopy();
    try {
        RemoveDatabaseFile(work);
        // A missing template shows when the transfer connection cannot open the copy.
        CopyFileWithCode(parts_.dataFolder / store::kTemplateFile, work);
        Advance(1);
        Pump();
        fs::path mainFile = parts_.main.Path();
        // The staging file lives to the end of the try block, so it stays on disk while it is
        // attached as "src" below.
        std::optional<Staging> staging;
        if (parts_.main.IsServer()) {
            // The server's rows first go into a file with their keys, in their order.
            staging.emplace(parts_.dataFolder);
            store::Transaction tx(staging->Db());
            for (const char* table : ChosenTables(choice.programmes, choice.cases)) {
                store::CopyTableRows(parts_.main, staging->Db(),
                                     *store::FindTable(store::FileLayout::kMain, table), true);
                Pump();
            }
            tx.Commit();
            mainFile = staging->File();
        }
        {
            store::Database transfer(work, store::OpenMode::kSharedReadWrite);
            // Points at a local connection; it is cleared on both the normal and the error path so
            // it never outlives that connection.
            transferDb_ = &transfer;
            Advance(1);
            // Declared after the connection, so the detach runs before the connection closes and
            // after COMMIT or ROLLBACK.
            AttachedScope source(transfer, mainFile, kSourceAlias, true);
            Advance(1);
            Pump();
            transfer.Execute("BEGIN");
            try {
                if (choice.programmes) {
                    // Programmes and subjects go sorted by their numbers; the detail tables go in
                    // table order (empty order field).
                    CopyTable("OvPro", kSourceAlias, "main", "ProNo");
                    CopyTable("OvPrDt", kSourceAlias, "main", "");
                }
                if (choice.cases) {
                    CopyTable("OvCust", kSourceAlias, "main", "CustNo");
                    CopyTable("OvData", kSourceAlias, "main", "");
                }
                transfer.Execute("COMMIT");
            } catch (...) {
                transfer.Execute("ROLLBACK");
                throw;
            }
        }
        transferDb_ = nullptr;
        Advance(1);
    } catch (const store::DatabaseError& e) {
        transferDb_ = nullptr;
        // A half-filled work copy is removed so no partial export is left in the data folder.
        RemoveDatabaseFile(work);
        return Fail(outcome, kInformImportant, std::string(kExportFailed) + "\n" + e.what(),
                    ToneKind::kNotice);
    }
    Pump();

    const fs::path destination = folder / store::kTransferFile;
    if (store::FileExists(destination)) store::DeleteFileForce(destination);
    const int code = CopyFileWithCode(work, destination, kUserFileMode);
    Advance(1);
    // The work copy is removed whether or not the copy to the destination succeeded.
    RemoveDatabaseFile(work);
    if (code != 0) {
        return Fail(outcome, kInformAttention, CopyFailureMessage(code, TransferDirection::kExport),
                    ToneKind::kWarning);
    }
    // The bar is set full whatever number of steps was counted.
    units_ = kTransferProgressUnits;
    view_.SetProgress(units_);
    outcome.result = TransferOutcome::Result::kDone;
    outcome.message = kExportDone;
    Inform(kInformImportant, outcome.message);
    return outcome;
}

TransferOutcome TransferSession::Import(const TransferChoice& choice, ImportMode mode,
                                        const fs::path& folder) {
    TransferOutcome outcome;
    ActionScope scope(view_);
    units_ = 0;
    view_.SetProgress(0);
    const bool replace = mode == ImportMode::kReplace;
    Tone(ToneKind::kWarning);
    if (!Ask(kAskImportant, replace ? kReplaceQuestion : kAppendQuestion)) return outcome;

    // The transfer file in the data folder is the work copy itself: it is read in place.
    const bool inPlace = SameFolder(folder, parts_.dataFolder);
    const fs::path source = folder / store::kTransferFile;
    // In place, source and work are one file, and discardWork leaves it alone, so the user's file
    // is never deleted.
    const fs::path work = inPlace ? source : WorkCopy();
    auto discardWork = [&] {
        if (!inPlace) RemoveDatabaseFile(work);
    };
    int code = 0;
    if (inPlace) {
        // A missing file goes the same failure path as a failed copy.
        code = store::FileExists(source) ? 0 : 2;
    } else {
        RemoveDatabaseFile(work);
        code = CopyFileWithCode(source, work);
    }
    Advance(1);
    if (code != 0) {
        discardWork();
        return Fail(outcome, kInformAttention, CopyFailureMessage(code, TransferDirection::kImport),
                    ToneKind::kWarning);
    }
    Pump();

    std::string casesSkipped;
    try {
        // Checked before attaching, so a file that is no database gets this message instead of an
        // engine error.
        if (!store::LooksLikeSqliteFile(work)) {
            throw store::DatabaseError("档案 " + source.string() + " 不是本系统的转出档案。");
        }
        // On a server the rows are made ready in a file of the main layout first.
        std::optional<Staging> staging;
        if (parts_.main.IsServer()) staging.emplace(parts_.dataFolder);
        store::Database& target = staging ? staging->Db() : parts_.main;
        importDb_ = &target;
        // Declared after staging and before the transaction, so the transaction ends first, then
        // the detach, then staging closes.
        AttachedScope transfer(target, work, kTransferAlias, true);
        Advance(1);
        // CountTableRows throws when the table is missing, which fails the whole import.
        const int programmes =
            choice.programmes ? CountTableRows(target, kTransferAlias, "OvPro") : 0;
        const int subjects =
            choice.cases ? CountTableRows(target, kTransferAlias, "OvCust") : 0;
        const bool importProgrammes = choice.programmes && programmes > 0;
        const bool importCases = choice.cases && subjects > 0;
        if (choice.programmes && !importProgrammes) {
            Tone(ToneKind::kNotice);
            Inform(kInformAttention, kProgrammesEmpty);
            outcome.skipped.push_back(kProgrammesEmpty);
        }
        // The empty-cases message is held back and shown only after a successful import.
        if (choice.cases && !importCases) casesSkipped = kCasesEmpty;
        // A number field holding text is refused before anything is backed up or changed.
        if (importProgrammes) {
            CheckTransferNumbers(target, kTransferAlias, "OvPro");
            CheckTransferNumbers(target, kTransferAlias, "OvPrDt");
        }
        if (importCases) {
            CheckTransferNumbers(target, kTransferAlias, "OvCust");
            CheckTransferNumbers(target, kTransferAlias, "OvData");
        }
        // Only a replacing import that will change something writes a backup; appending writes
        // none.
        if (replace && (importProgrammes || importCases)) {
            const double now = parts_.now ? parts_.now() : NowDateTime();
            try {
                outcome.backup =
                    store::WriteBackup(parts_.main, parts_.dataFolder, store::BackupKind::kImport, now, true,
                                [this] { Pump(); });
            } catch (const store::DatabaseError& e) {
                // Rewrapped as a DatabaseError so the outer catch reports it and nothing is
                // changed.
                throw store::DatabaseError(std::string("无法先备份主数据库: ") + e.what());
            }
            Pump();
        }
        // Without staging, target is the main database, so the deletes below fall inside this
        // transaction and a failure rolls them back too.
        store::Transaction tx(target);
        if (importProgrammes) {
            // A staging file starts from the template, so there is nothing in it to delete; the
            // server's rows are deleted below.
            if (replace && !staging) {
                parts_.main.Execute("DELETE FROM main.OvPro");
                parts_.main.Execute("DELETE FROM main.OvPrDt");
            }
            CopyTable("OvPro", kTransferAlias, "main", "");
            CopyTable("OvPrDt", kTransferAlias, "main", "");
        }
        if (importCases) {
            if (replace && !staging) {
                parts_.main.Execute("DELETE FROM main.OvCust");
                parts_.main.Execute("DELETE FROM main.OvData");
            }
            CopyTable("OvCust", kTransferAlias, "main", "");
            CopyTable("OvData", kTransferAlias, "main", "");
        }
        tx.Commit();
        if (staging) {
            // Everything goes to the server in one transaction; the server gives the keys.
            store::Transaction onServer(parts_.main);
            // Only the parts actually imported: with replace and an empty source of cases, the
            // server keeps its cases.
            for (const char* table : ChosenTables(importProgrammes, importCases)) {
                if (replace) parts_.main.Execute(std::string("DELETE FROM ") + table);
                store::CopyTableRows(target, parts_.main,
                                     *store::FindTable(store::FileLayout::kMain, table), false);
                Pump();
            }
            onServer.Commit();
        }
        // Cleared because target may be the staging file, which closes at the end of this block.
        importDb_ = nullptr;
    } catch (const store::DatabaseError& e) {
        importDb_ = nullptr;
        discardWork();
        return Fail(outcome, kInformImportant, std::string(kImportFailed) + "\n" + e.what(),
                    ToneKind::kNotice);
    }
    discardWork();
    if (!casesSkipped.empty()) {
        Tone(ToneKind::kNotice);
        Inform(kInformAttention, casesSkipped);
        outcome.skipped.push_back(casesSkipped);
    }
    units_ = kTransferProgressUnits;
    view_.SetProgress(units_);
    outcome.result = TransferOutcome::Result::kDone;
    outcome.message = replace ? kReplaceDone : kAppendDone;
    Inform(kInformImportant, outcome.message);
    return outcome;
}

// With "%6.0d", 42 gives "[    42]"; 32 bytes hold any int with the brackets.
std::string TransferCountLabel(int count) {
    char text[32];
    std::snprintf(text, sizeof text, "[%6.0d]", count);
    return text;
}

TransferLists ReadTransferLists(store::Database& main) {
    TransferLists lists;
    // rowid breaks ties, so equal numbers keep their order of insertion.
    store::Statement programmes(main, "SELECT ProNo, ProName FROM OvPro ORDER BY ProNo COLLATE GBK, rowid");
    while (programmes.Step()) {
        lists.programmes.push_back({programmes.ColumnText(0), programmes.ColumnText(1)});
    }
    store::Statement subjects(main,
                       "SELECT CustNo, Name, Addr FROM OvCust ORDER BY CustNo COLLATE GBK, rowid");
    while (subjects.Step()) {
        lists.subjects.push_back(
            {subjects.ColumnText(0), subjects.ColumnText(1), subjects.ColumnText(2)});
    }
    return lists;
}

TransferButtons ExportPageButtons(const TransferChoice& exportChoice) {
    // The export page only enables export, when at least one part is chosen.
    return {exportChoice.Any(), false};
}

TransferButtons ImportPageButtons(const TransferChoice& importChoice, bool fileListEmpty,
                                  bool justSwitched) {
    // For example, with programmes chosen and an empty file list, import is enabled only just
    // after switching to the page.
    return {false, importChoice.Any() && (justSwitched || !fileListEmpty)};
}

std::vector<fs::path> TransferFilesIn(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code ec;
    // The error_code overloads end the loop on an unreadable folder or a failed step instead of
    // throwing, keeping files found so far.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        // Only regular files count, so a folder with the same name is left out.
        if (it->path().filename() == store::kTransferFile && it->is_regular_file(ec)) {
            files.push_back(it->path());
        }
    }
    return files;
}

}  // namespace olva::transfer
