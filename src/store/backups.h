#pragma once
// Dated backups of the main database in the folder "backup" of the data folder, written
// through the engine's online backup (a consistent copy also while the program runs):
// one at the first start of each day, one before every import that replaces data, one
// before a restore, and any made by hand. The newest 14 are kept.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/datetime.h"

namespace olva::store {

class Database;

inline constexpr char kBackupFolder[] = "backup";
inline constexpr int kBackupsKept = 14;

enum class BackupKind {
    kDaily,    // "olva6_YYYYMMDD.mdb"
    kManual,   // "olva6_YYYYMMDD_HHMMSS.mdb"
    kImport,   // "olva6_YYYYMMDD_HHMMSS_import.mdb", before a replacing import
    kRestore,  // "olva6_YYYYMMDD_HHMMSS_restore.mdb", the database a restore replaced
};

// A backup of a main database on a server is the server's own dump (pg_dump's custom
// format), named as the file backups are but ending in ".pgdump".
inline constexpr char kServerBackupExtension[] = ".pgdump";
inline constexpr char kNoPgDumpMessage[] =
    "这台电脑没有安装 pg_dump（PostgreSQL 的备份工具），无法备份服务器上的数据库。\n"
    "请安装 postgresql-client 后再备份。";
inline constexpr char kServerRestoreMessage[] =
    "服务器上的数据库由服务器管理员还原：用 pg_restore 把备份文件（.pgdump）还原到一个空的"
    "数据库，再让各工作站连接它。本程序不会覆盖服务器上的数据库。";

// pg_dump on the search path (or in the server's own programs folder), when installed.
std::optional<std::filesystem::path> FindPgDump();

struct BackupEntry {
    std::filesystem::path path;
    BackupKind kind = BackupKind::kDaily;
    CalendarDateTime when;  // a daily backup has no time of day
    std::uintmax_t bytes = 0;
};

std::string BackupFileName(BackupKind kind, const CalendarDateTime& when, bool server = false);
// The kind and time a backup's file name gives; nothing for any other name.
std::optional<BackupEntry> ParseBackupFileName(const std::string& name);
// "每日", "手动", "导入前", "还原前".
std::string BackupKindText(BackupKind kind);

std::filesystem::path BackupFolder(const std::filesystem::path& dataFolder);
// The backups in the folder, newest first.
std::vector<BackupEntry> ListBackups(const std::filesystem::path& dataFolder);

// Writes a backup of the open main database now (now: the local date-time) and keeps the
// newest 14 when prune is set, never pruning the one just written. The file takes its name
// only once complete; the work files of a backup that was ended before (killed, a power
// cut) are removed first. Returns its path; throws DatabaseError when it cannot be written
// or is not there afterwards.
// pump, when given, lets pending window events run between steps of the copy.
std::filesystem::path WriteBackup(Database& main, const std::filesystem::path& dataFolder,
                                  BackupKind kind, double now, bool prune = true,
                                  const std::function<void()>& pump = {});

// The backup of the first start of the day: written when today's does not exist yet.
// Returns its path, or nothing when today's was already there.
std::optional<std::filesystem::path> WriteDailyBackupIfDue(Database& main,
                                                           const std::filesystem::path& dataFolder,
                                                           double now);

// Deletes all but the newest `keep` backups by the time they were written (the file's
// modification time; a date in a name may be wrong, for instance after the clock was set
// forward). The backups in `spared` are never deleted.
void PruneBackups(const std::filesystem::path& dataFolder, int keep = kBackupsKept,
                  const std::vector<std::filesystem::path>& spared = {});

// Puts the content of a backup into the open main database, which stays open: the backup
// is checked first (a database with the main database's tables), the present content is
// backed up (kind kRestore), then replaced in one step. Returns the path of the backup of
// the replaced content; throws DatabaseError with nothing changed when the backup cannot be
// used or the replaced content cannot be saved first.
std::filesystem::path RestoreBackup(Database& main, const std::filesystem::path& backup,
                                    const std::filesystem::path& dataFolder, double now);

}  // namespace olva::store
