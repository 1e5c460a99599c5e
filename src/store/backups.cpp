/*
 * Writes, lists, prunes and restores dated backups of the main database. A file database is copied
 * through the engine's online backup into a ".part" work file, and a server database is dumped
 * into one by a spawned pg_dump; in both cases the work file is renamed to the final name only
 * once complete. File names carry the kind and the date-time: BackupFileName builds them,
 * ParseBackupFileName reads them back, and ListBackups sorts by them. PruneBackups orders by file
 * modification time instead. RestoreBackup checks the chosen file, saves the present content
 * unpruned, copies the backup in, and only then prunes.
 */
#include "store/backups.h"

#include <fcntl.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <system_error>
#include <tuple>

#include "store/database.h"
#include "store/fileops.h"
#include "store/schema.h"
#include "store/serverengine.h"

namespace olva::store {
namespace fs = std::filesystem;

namespace {

constexpr char kPrefix[] = "olva6_";

// An empty string counts as not digits, so a missing date or time field makes the parse fail.
bool AllDigits(const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string JoinLines(const std::vector<std::string>& lines) {
    std::string out;
    // The separator goes in only once out holds text, so {"a", "b"} gives "a; b".
    for (const auto& l : lines) out += (out.empty() ? "" : "; ") + l;
    return out;
}

// Compares the name's date-time field by field from the year down. Equal times fall back to the
// file name in descending order: at the same second "_import" sorts before ".mdb" because '_' is
// above '.'.
bool Newer(const BackupEntry& a, const BackupEntry& b) {
    auto key = [](const BackupEntry& e) {
        const CalendarDateTime& w = e.when;
        return std::make_tuple(w.year, w.month, w.day, w.hour, w.minute, w.second);
    };
    if (key(a) != key(b)) return key(a) > key(b);
    return a.path.filename() > b.path.filename();
}

// The engine's online backup, a few hundred pages at a time with events between the steps.
void CopyInSteps(Database& from, Database& to, const std::function<void()>& pump) {
    sqlite3_backup* backup = sqlite3_backup_init(to.Handle(), "main", from.Handle(), "main");
    if (!backup) to.Fail("backup");
    int rc = SQLITE_OK;
    do {
        // With a pump, 512 pages are copied per step; without one, -1 copies everything in a
        // single step.
        rc = sqlite3_backup_step(backup, pump ? 512 : -1);
        if (pump && (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED)) pump();
    } while (rc == SQLITE_OK);
    // Finish runs before any throw, so the backup object is released on every path.
    sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE) {
        throw DatabaseError(std::string("backup: ") + sqlite3_errstr(rc));
    }
}

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Runs pg_dump into `part` (the server's custom format); its complaint, when it fails, is
// read from a log beside it.
void DumpServer(const std::string& uri, const fs::path& part) {
    const std::optional<fs::path> tool = FindPgDump();
    // Without pg_dump the backup cannot start, and the caller receives the install message.
    if (!tool) throw DatabaseError(kNoPgDumpMessage);
    fs::path log = part;
    log += ".log";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Standard output is discarded. Standard error goes to an owner-only log beside the work file
    // so its first line can be shown.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const std::string program = tool->string();
    const std::string file = "--file=" + part.string();
    const std::string db = "--dbname=" + uri;
    std::vector<std::string> args = {program, "--format=custom", "--no-owner", file, db};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (spawned == 0) {
        // waitpid is retried while a signal interrupts it; status stays 0 if the spawn itself
        // failed.
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    std::string complaint;
    {
        std::ifstream in(log);
        std::getline(in, complaint);
    }
    // The log is removed before any throw, so only the work file is left for the caller to delete.
    DeleteFileForce(log);
    // A failed spawn, a death by signal, or a non-zero exit all count as failure. An empty log
    // gives the fixed fallback text.
    if (spawned != 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw DatabaseError("pg_dump: " + (complaint.empty() ? std::string("失败") : complaint));
    }
}

}  // namespace

// Candidates are each PATH entry joined with "pg_dump", then every "<dir>/bin/pg_dump" under
// /usr/lib/postgresql. The first executable one wins.
std::optional<fs::path> FindPgDump() {
    std::vector<fs::path> places;
    if (const char* path = std::getenv("PATH")) {
        std::string all = path;
        std::size_t start = 0;
        while (start <= all.size()) {
            const std::size_t end = std::min(all.find(':', start), all.size());
            // Empty PATH entries are skipped: "/a::/b" yields "/a/pg_dump" and "/b/pg_dump".
            // Setting start past the end stops the loop after the last entry.
            if (end > start) places.push_back(fs::path(all.substr(start, end - start)) / "pg_dump");
            start = end + 1;
        }
    }
    std::error_code ec;
    for (fs::directory_iterator it("/usr/lib/postgresql", ec), end; !ec && it != end;
         it.increment(ec)) {
        places.push_back(it->path() / "bin" / "pg_dump");
    }
    for (const fs::path& p : places) {
        if (::access(p.c_str(), X_OK) == 0) return p;
    }
    return std::nullopt;
}

std::string BackupFileName(BackupKind kind, const CalendarDateTime& when, bool server) {
    char date[16];
    // Each field is reduced modulo its width so the text always fits the buffer.
    std::snprintf(date, sizeof date, "%04d%02d%02d", when.year % 10000, when.month % 100,
                  when.day % 100);
    std::string name = std::string(kPrefix) + date;
    // A daily name holds only the date. Other kinds add "_HHMMSS", so an import at 9:05:07 gives
    // "olva6_YYYYMMDD_090507_import.mdb".
    if (kind != BackupKind::kDaily) {
        char time[16];
        std::snprintf(time, sizeof time, "_%02d%02d%02d", when.hour % 100, when.minute % 100,
                      when.second % 100);
        name += time;
    }
    if (kind == BackupKind::kImport) name += "_import";
    if (kind == BackupKind::kRestore) name += "_restore";
    return name + (server ? kServerBackupExtension : ".mdb");
}

std::optional<BackupEntry> ParseBackupFileName(const std::string& name) {
    const std::string prefix = kPrefix;
    const std::string server = kServerBackupExtension;
    // The ending is 7 characters for ".pgdump", and otherwise 4 characters that must be ".mdb".
    // The shortest accepted name is the prefix, 8 digits and that ending.
    const std::size_t ending = EndsWith(name, server) ? server.size() : 4;
    if (name.size() < prefix.size() + 8 + ending || name.compare(0, prefix.size(), prefix) != 0 ||
        (ending == 4 && !EndsWith(name, ".mdb"))) {
        return std::nullopt;
    }
    std::string stem = name.substr(prefix.size(), name.size() - prefix.size() - ending);
    BackupEntry entry;
    std::string date = stem.substr(0, 8);
    if (!AllDigits(date)) return std::nullopt;
    // std::stoi cannot throw here because AllDigits checked these characters first.
    entry.when.year = std::stoi(date.substr(0, 4));
    entry.when.month = std::stoi(date.substr(4, 2));
    entry.when.day = std::stoi(date.substr(6, 2));
    std::string rest = stem.substr(8);
    if (rest.empty()) {
        entry.kind = BackupKind::kDaily;
    } else {
        // After the date come '_' and six digits, then "", "_import" or "_restore"; any other
        // suffix rejects the name.
        if (rest.size() < 7 || rest[0] != '_' || !AllDigits(rest.substr(1, 6))) return std::nullopt;
        entry.when.hour = std::stoi(rest.substr(1, 2));
        entry.when.minute = std::stoi(rest.substr(3, 2));
        entry.when.second = std::stoi(rest.substr(5, 2));
        std::string suffix = rest.substr(7);
        if (suffix.empty()) {
            entry.kind = BackupKind::kManual;
        } else if (suffix == "_import") {
            entry.kind = BackupKind::kImport;
        } else if (suffix == "_restore") {
            entry.kind = BackupKind::kRestore;
        } else {
            return std::nullopt;
        }
    }
    // The calendar check runs last, so a name with well-formed digits but an impossible date is
    // still rejected.
    if (!IsValidCalendarDateTime(entry.when)) return std::nullopt;
    return entry;
}

std::string BackupKindText(BackupKind kind) {
    switch (kind) {
        case BackupKind::kDaily: return "每日";
        case BackupKind::kManual: return "手动";
        case BackupKind::kImport: return "导入前";
        case BackupKind::kRestore: return "还原前";
    }
    // Reached only for a value outside the four enumerators.
    return "";
}

fs::path BackupFolder(const fs::path& dataFolder) { return dataFolder / kBackupFolder; }

// An unreadable or missing folder gives an empty list. Directories and names that do not parse are
// skipped, and a size that cannot be read is shown as 0.
std::vector<BackupEntry> ListBackups(const fs::path& dataFolder) {
    std::vector<BackupEntry> out;
    std::error_code ec;
    for (fs::directory_iterator it(BackupFolder(dataFolder), ec), end; !ec && it != end;
         it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        std::optional<BackupEntry> entry = ParseBackupFileName(it->path().filename().string());
        if (!entry) continue;
        entry->path = it->path();
        entry->bytes = fs::file_size(it->path(), ec);
        if (ec) entry->bytes = 0;
        out.push_back(std::move(*entry));
    }
    std::sort(out.begin(), out.end(), Newer);
    return out;
}

namespace {

constexpr char kPartSuffix[] = ".part";
constexpr char kPartJournalSuffix[] = ".part-journal";

// The work files of backups that never took their names: a backup ended by a kill or a
// power cut leaves its copy (".part") and the engine's journal of it (".part-journal").
// Every writer of backups holds the data folder, so none of them is still being written.
void RemoveStaleWorkFiles(const fs::path& folder) {
    std::vector<fs::path> stale;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // A work file is stale only if its name, with the suffix removed, parses as a backup name;
        // other files in the folder are left alone.
        for (const std::string suffix : {kPartJournalSuffix, kPartSuffix}) {
            if (EndsWith(name, suffix) &&
                ParseBackupFileName(name.substr(0, name.size() - suffix.size()))) {
                stale.push_back(it->path());
                break;
            }
        }
    }
    // Journals first: a journal beside a later file of the same name would be played into it.
    std::sort(stale.begin(), stale.end(), [](const fs::path& a, const fs::path& b) {
        // true > false places every journal before every ".part", so a journal is deleted before
        // the copy it belongs to.
        return EndsWith(a.string(), kPartJournalSuffix) > EndsWith(b.string(), kPartJournalSuffix);
    });
    for (const fs::path& file : stale) DeleteFileForce(file);
}

}  // namespace

fs::path WriteBackup(Database& main, const fs::path& dataFolder, BackupKind kind, double now,
                     bool prune, const std::function<void()>& pump) {
    const fs::path folder = BackupFolder(dataFolder);
    // Failure to create the folder stops the backup before anything is written.
    if (!CreateOwnerOnlyFolders(folder)) {
        throw DatabaseError("无法建立备份文件夹 " + folder.string());
    }
    // Stale work files are cleared before this backup's ".part" is created, so a leftover journal
    // cannot be applied to the new copy.
    RemoveStaleWorkFiles(folder);
    const fs::path target = folder / BackupFileName(kind, DecodeDateTime(now), main.IsServer());
    fs::path part = target;
    part += kPartSuffix;
    if (main.IsServer()) {
        try {
            // On failure the partial dump is removed, and the error is rethrown with the target
            // name and the original code.
            DumpServer(main.Server()->Uri(), part);
        } catch (const DatabaseError& e) {
            DeleteFileForce(part);
            throw DatabaseError("无法写入备份 " + target.string() + ": " + e.what(), e.Code());
        }
        ::chmod(part.c_str(), 0600);
    } else {
        try {
            // The copy is closed when this block ends, which is before the rename below, so the
            // renamed file is never still open.
            std::unique_ptr<Database> copy = Database::Create(part);
            CopyInSteps(main, *copy, pump);
        } catch (const DatabaseError& e) {
            // The journal is deleted before the part file, in the same order RemoveStaleWorkFiles
            // uses.
            DeleteFileForce(fs::path(part.string() + "-journal"));
            DeleteFileForce(part);
            throw DatabaseError("无法写入备份 " + target.string() + ": " + e.what(), e.Code());
        }
    }
    if (!RenameReplacing(part, target)) {
        DeleteFileForce(part);
        throw DatabaseError("无法写入备份 " + target.string());
    }
    // The new backup is spared explicitly, so even a wrong clock cannot make pruning delete it.
    if (prune) PruneBackups(dataFolder, kBackupsKept, {target});
    std::error_code ec;
    // The file is checked again after pruning, so a backup that is missing at that point throws
    // instead of returning a path.
    if (!fs::is_regular_file(target, ec)) {
        throw DatabaseError("备份 " + target.string() + " 写入后不存在");
    }
    return target;
}

std::optional<fs::path> WriteDailyBackupIfDue(Database& main, const fs::path& dataFolder,
                                              double now) {
    // A workstation without pg_dump writes no daily backup of a server; the backup window
    // and the command say why when asked for one.
    if (main.IsServer() && !FindPgDump()) return std::nullopt;
    const fs::path today = BackupFolder(dataFolder) /
                           BackupFileName(BackupKind::kDaily, DecodeDateTime(now), main.IsServer());
    // A daily name has no time part, so once today's file exists every later call on the same day
    // writes nothing.
    if (FileExists(today)) return std::nullopt;
    return WriteBackup(main, dataFolder, BackupKind::kDaily, now);
}

void PruneBackups(const fs::path& dataFolder, int keep, const std::vector<fs::path>& spared) {
    struct Written {
        BackupEntry entry;
        fs::file_time_type time;
    };
    // A time after now was written while the clock was ahead: such a backup is older than
    // every one written since the clock was put right.
    const fs::file_time_type ahead = fs::file_time_type::clock::now() + std::chrono::minutes(1);
    std::vector<Written> all;
    for (BackupEntry& entry : ListBackups(dataFolder)) {
        std::error_code ec;
        const fs::file_time_type time = fs::last_write_time(entry.path, ec);
        all.push_back({std::move(entry), ec ? fs::file_time_type::min() : time});
    }
    // Newest written first; the same time goes by the names.
    std::stable_sort(all.begin(), all.end(), [&ahead](const Written& a, const Written& b) {
        const bool aAhead = a.time > ahead;
        const bool bAhead = b.time > ahead;
        if (aAhead != bAhead) return bAhead;
        return a.time > b.time;
    });
    auto isSpared = [&spared](const fs::path& path) {
        return std::any_of(spared.begin(), spared.end(), [&path](const fs::path& s) {
            std::error_code ec;
            // fs::equivalent also matches the same file reached through a different path spelling.
            return s == path || fs::equivalent(s, path, ec);
        });
    };
    // A negative keep is treated as 0. With keep 14 and 16 backups, the entries at positions 14
    // and 15 are deleted unless spared.
    for (size_t i = static_cast<size_t>(std::max(keep, 0)); i < all.size(); ++i) {
        if (!isSpared(all[i].entry.path)) DeleteFileForce(all[i].entry.path);
    }
}

fs::path RestoreBackup(Database& main, const fs::path& backup, const fs::path& dataFolder,
                       double now) {
    // A server database is never overwritten here; the caller receives instructions for restoring
    // it by hand.
    if (main.IsServer()) throw DatabaseError(kServerRestoreMessage);
    // The chosen file is opened before anything is written, so that pruning can never
    // take it away, and checked like a main database found at start.
    Database source(backup, OpenMode::kReadOnly);
    std::vector<std::string> problems = CheckSchema(source, FileLayout::kMain);
    if (!problems.empty()) {
        throw DatabaseError("备份 " + backup.string() + " 不能使用: " + JoinLines(problems));
    }
    Statement check(source, "PRAGMA quick_check");
    // The first result row must be exactly "ok"; any other text, or no row, rejects the backup.
    if (!check.Step() || check.ColumnText(0) != "ok") {
        throw DatabaseError("备份 " + backup.string() + " 已损坏");
    }
    // The check statement is reset so it no longer holds a read on the source during the copy.
    check.Reset();
    // prune is false here, so writing the saved backup cannot delete anything before the copy.
    fs::path saved = WriteBackup(main, dataFolder, BackupKind::kRestore, now, false);
    CopyDatabaseInto(source, main);
    EnsureLookupIndexes(main, FileLayout::kMain);
    // Pruning waits until the content is replaced, and spares the backup just saved.
    PruneBackups(dataFolder, kBackupsKept, {saved});
    return saved;
}

}  // namespace olva::store
