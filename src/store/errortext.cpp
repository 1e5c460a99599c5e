/*
 * Turns errors of the SQLite engine into Chinese notices for the user and chooses which notice
 * fits. PrimaryCode reduces a DatabaseError's result code to its primary code (the low byte) and
 * any other exception to 0. The cause text, the in-use test and the shipped-file damage test all
 * switch on that primary code. ShownErrorText is the entry for display: it sends damage to the
 * knowledge base or maker's file to the shipped-file notice and leaves every other error's text as
 * it is. QuickCheck runs the engine's quick consistency check and gathers its findings for
 * DamagedDatabaseMessage.
 */
#include "store/errortext.h"

#include <sqlite3.h>

#include "store/database.h"
#include "store/schema.h"

namespace olva::store {
namespace {

// Extended result codes keep the primary code in their low eight bits, so masking with 0xFF maps
// SQLITE_BUSY_SNAPSHOT (517 = 2*256 + 5) to SQLITE_BUSY (5). An exception that is not a
// DatabaseError gives 0, which matches no case below and takes the default text.
int PrimaryCode(const std::exception& error) {
    const auto* db = dynamic_cast<const DatabaseError*>(&error);
    return db ? (db->Code() & 0xFF) : 0;
}

}  // namespace

bool IsDatabaseInUse(const std::exception& error) {
    const int code = PrimaryCode(error);
    return code == SQLITE_BUSY || code == SQLITE_LOCKED;
}

std::string DatabaseCauseText(int code) {
    // Masks again so callers may pass an extended code straight from the engine; 0 or any code not
    // listed falls to the generic text.
    switch (code & 0xFF) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return "数据库正被另一个程序使用（例如备份程序、数据库工具或另一个 O.L.V.A.），"
                   "这次操作没有完成，资料没有改变。\n请等那个程序结束后再试一次。";
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            return "数据库档案已损坏，这次操作没有完成。\n请结束本系统，用最近的备份档取代"
                   "数据库档案后再启动。";
        case SQLITE_FULL:
            return "磁盘空间已满，这次操作没有完成，资料没有改变。\n请腾出磁盘空间后再试一次。";
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_CANTOPEN:
        case SQLITE_IOERR:
            return "无法读写数据库档案，这次操作没有完成。\n请检查资料夹与档案的权限，"
                   "或档案是否被移走。";
        default:
            return "数据库操作没有完成，资料没有改变。";
    }
}

bool IsShippedFileDamage(int code, const std::filesystem::path& file) {
    const std::filesystem::path name = file.filename();
    // Only the file name is compared, so a file of either name in any folder counts; an error from
    // any other file, the main database included, is never shipped-file damage.
    if (name != kKnowledgeFile && name != kMakerFile) return false;
    // A file held by another program or a full memory is no damage of the file.
    switch (code & 0xFF) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_NOMEM:
        case SQLITE_INTERRUPT:
            return false;
        default:
            // Every other code counts as damage, so a generic SQLITE_ERROR such as a missing table
            // in a shipped file is reported as a damaged file.
            return true;
    }
}

std::string DatabaseErrorMessage(const std::exception& error) {
    return DatabaseCauseText(PrimaryCode(error)) + "\n详细信息：" + error.what();
}

std::string QuickCheck(Database& db) {
    // The engine lists at most this many findings; "ok" alone means none.
    Statement check(db, "PRAGMA quick_check(5)");
    std::string findings;
    // Each result row is one line of text. A sound database yields the single row "ok", which is
    // skipped, so the result stays empty. Findings are joined by newlines with none leading.
    while (check.Step()) {
        const std::string line = check.ColumnText(0);
        if (line == "ok") continue;
        findings += (findings.empty() ? "" : "\n") + line;
    }
    return findings;
}

std::string DamagedDatabaseMessage(const std::string& file, const std::string& findings) {
    return "主数据库 " + file +
           " 已损坏，系统无法使用它。\n请结束本系统，将该档案另存一份后，"
           "用最近的备份档（olva_年月日_BAK.mdb 或您自己备份的档案）取代它，再启动本系统。"
           "\n详细信息：" +
           findings;
}

std::string DamagedShippedFileMessage(const std::filesystem::path& file,
                                      const std::string& detail) {
    // ShownErrorText calls this only after IsShippedFileDamage accepted the name, so any name
    // other than the knowledge file is the maker's file here.
    const std::string what = file.filename() == kKnowledgeFile ? "知识库档案" : "原厂专家疗程档案";
    return what + " " + file.string() +
           " 已损坏或不完整，系统无法读取它。\n请结束本系统，删除这个档案后再启动本系统，"
           "系统会放回随附的原版档案。\n详细信息：" +
           detail;
}

std::string ShownErrorText(const std::exception& error) {
    const auto* db = dynamic_cast<const DatabaseError*>(&error);
    // Casts itself rather than using PrimaryCode because it needs the file as well as the code;
    // IsShippedFileDamage masks the code on its own.
    if (!db || !IsShippedFileDamage(db->Code(), db->File())) return error.what();
    return DamagedShippedFileMessage(db->File(), error.what());
}

}  // namespace olva::store
