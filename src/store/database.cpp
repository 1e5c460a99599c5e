/*
 * Wraps SQLite connections and prepared statements, and hands each call to a ServerLink or
 * ServerQuery when the Database was made by Connect. Every Statement method tests server_ first,
 * so a statement always follows the engine of the Database it was prepared on. A file is opened
 * only after it is checked for existence, a plausible header and, for read-write use, a writable
 * file and folder. Configure then sets error codes, the busy timeout, the collation, the page
 * cache and olva_number. Engine failures become DatabaseError carrying the extended result code
 * and the file path. Transaction pairs BEGIN IMMEDIATE with a rollback in its destructor unless
 * Commit ran.
 */
#include "store/database.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

#include "store/gbkcollation.h"
#include "store/serverengine.h"

namespace olva::store {
namespace fs = std::filesystem;

// ---- Statement ----

Statement::Statement(Database& db, std::string_view sql) : db_(&db) {
    // A server database has no sqlite3 handle, so stmt_ stays null on this path and every later
    // call is routed through server_ instead.
    if (db.IsServer()) {
        server_ = std::make_unique<ServerQuery>(*db.Server(), sql);
        return;
    }
    if (sqlite3_prepare_v2(db.Handle(), sql.data(), static_cast<int>(sql.size()), &stmt_,
                           nullptr) != SQLITE_OK) {
        db.Fail("prepare");
    }
}

// A moved-from statement holds a null handle, and SQLite treats finalizing null as a no-op, so
// destroying it does nothing.
Statement::~Statement() { sqlite3_finalize(stmt_); }

Statement::Statement(Statement&& other) noexcept
    : db_(other.db_), stmt_(other.stmt_), server_(std::move(other.server_)) {
    // Nulling the source leaves a single owner, so the prepared statement is finalized exactly
    // once.
    other.stmt_ = nullptr;
}

// Maps each Value type to its bind call. SQLITE_TRANSIENT makes the engine copy text and bytes, so
// value may be destroyed as soon as the call returns.
Statement& Statement::Bind(int index, const Value& value) {
    if (server_) {
        server_->Bind(index, value);
        return *this;
    }
    int rc = SQLITE_OK;
    switch (value.type) {
        case Value::Type::kNull:
            rc = sqlite3_bind_null(stmt_, index);
            break;
        case Value::Type::kInteger:
            rc = sqlite3_bind_int64(stmt_, index, value.integer);
            break;
        case Value::Type::kReal:
            rc = sqlite3_bind_double(stmt_, index, value.real);
            break;
        case Value::Type::kText:
            rc = sqlite3_bind_text64(stmt_, index, value.bytes.data(), value.bytes.size(),
                                     SQLITE_TRANSIENT, SQLITE_UTF8);
            break;
        case Value::Type::kBlob:
            rc = sqlite3_bind_blob64(stmt_, index, value.bytes.data(), value.bytes.size(),
                                     SQLITE_TRANSIENT);
            break;
    }
    if (rc != SQLITE_OK) db_->Fail("bind");
    return *this;
}

// The view's length is passed explicitly, so it need not end in a zero byte. On a server it is
// wrapped in a Value and bound through the general overload.
Statement& Statement::Bind(int index, std::string_view text) {
    if (server_) return Bind(index, Value::Text(std::string(text)));
    if (sqlite3_bind_text64(stmt_, index, text.data(), text.size(), SQLITE_TRANSIENT,
                            SQLITE_UTF8) != SQLITE_OK) {
        db_->Fail("bind");
    }
    return *this;
}

Statement& Statement::Bind(int index, double value) {
    if (server_) return Bind(index, Value::Real(value));
    if (sqlite3_bind_double(stmt_, index, value) != SQLITE_OK) db_->Fail("bind");
    return *this;
}

Statement& Statement::Bind(int index, std::int64_t value) {
    if (server_) return Bind(index, Value::Integer(value));
    if (sqlite3_bind_int64(stmt_, index, value) != SQLITE_OK) db_->Fail("bind");
    return *this;
}

Statement& Statement::BindColumnOf(int index, const Statement& from, int column) {
    // Between engines a value goes over as a copy.
    if (server_ || from.server_) return Bind(index, from.Column(column));
    // Within SQLite the value is rebound in its stored type, so an integer stays an integer and a
    // text is never reread as a number.
    sqlite3_stmt* src = from.stmt_;
    int rc = SQLITE_OK;
    switch (sqlite3_column_type(src, column)) {
        case SQLITE_INTEGER:
            rc = sqlite3_bind_int64(stmt_, index, sqlite3_column_int64(src, column));
            break;
        case SQLITE_FLOAT:
            rc = sqlite3_bind_double(stmt_, index, sqlite3_column_double(src, column));
            break;
        case SQLITE_TEXT: {
            const unsigned char* text = sqlite3_column_text(src, column);
            // SQLITE_STATIC points the binding at the source row's own buffer without copying,
            // which is why it lasts only until from steps again.
            rc = sqlite3_bind_text64(stmt_, index, reinterpret_cast<const char*>(text),
                                     sqlite3_column_bytes(src, column), SQLITE_STATIC,
                                     SQLITE_UTF8);
            break;
        }
        case SQLITE_BLOB: {
            const void* data = sqlite3_column_blob(src, column);
            // An empty blob can come back as a null pointer, and binding null would turn it into
            // NULL; "" with length 0 keeps it a zero-length blob.
            rc = sqlite3_bind_blob64(stmt_, index, data ? data : "", sqlite3_column_bytes(src, column),
                                     SQLITE_STATIC);
            break;
        }
        default:
            rc = sqlite3_bind_null(stmt_, index);
            break;
    }
    if (rc != SQLITE_OK) db_->Fail("bind");
    return *this;
}

// Any result other than ROW or DONE throws. The message and code are read before sqlite3_reset, so
// the exception reports the step's own failure, and the reset leaves the statement ready for
// reuse.
bool Statement::Step() {
    if (server_) return server_->Step();
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    std::string message = sqlite3_errmsg(db_->Handle());
    const int code = sqlite3_extended_errcode(db_->Handle());
    sqlite3_reset(stmt_);
    throw DatabaseError(message, code, db_->Path());
}

// Unlike Rewind, this also clears the bindings, so any parameter not bound again before the next
// run is NULL.
void Statement::Reset() {
    if (server_) return server_->Reset();
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

void Statement::Rewind() {
    if (server_) return server_->Rewind();
    sqlite3_reset(stmt_);
}

int Statement::ColumnCount() const {
    return server_ ? server_->ColumnCount() : sqlite3_column_count(stmt_);
}

std::string Statement::ColumnName(int column) const {
    if (server_) return server_->ColumnName(column);
    const char* name = sqlite3_column_name(stmt_, column);
    return name ? name : "";
}

// Text goes through ColumnText, which takes its length from sqlite3_column_bytes, so zero bytes
// inside a text survive.
Value Statement::Column(int column) const {
    if (server_) return server_->Column(column);
    switch (sqlite3_column_type(stmt_, column)) {
        case SQLITE_INTEGER:
            return Value::Integer(sqlite3_column_int64(stmt_, column));
        case SQLITE_FLOAT:
            return Value::Real(sqlite3_column_double(stmt_, column));
        case SQLITE_TEXT:
            return Value::Text(ColumnText(column));
        case SQLITE_BLOB: {
            const void* data = sqlite3_column_blob(stmt_, column);
            int n = sqlite3_column_bytes(stmt_, column);
            // An empty blob may come back as a null pointer; it is returned as an empty Blob, not
            // as Null.
            return Value::Blob(data ? std::string(static_cast<const char*>(data), n) : "");
        }
        default:
            return Value::Null();
    }
}

double Statement::ColumnDouble(int column) const {
    if (server_) return server_->Column(column).AsDouble();
    // Integers widen and reals pass through. Text uses NumberOfText, and gives 0 when it holds no
    // number. Blobs and nulls give 0. For example, an integer 7 reads 7.0.
    switch (sqlite3_column_type(stmt_, column)) {
        case SQLITE_INTEGER:
            return static_cast<double>(sqlite3_column_int64(stmt_, column));
        case SQLITE_FLOAT:
            return sqlite3_column_double(stmt_, column);
        case SQLITE_TEXT:
            // Not the engine's reading, which takes "12,5" as 12: the program's one rule.
            return NumberOfText(ColumnText(column)).value_or(0.0);
        default:
            return 0.0;
    }
}

std::int64_t Statement::ColumnInteger(int column) const {
    // On a server the conversion happens here: a real truncates toward zero, so 3.9 gives 3. Text
    // goes through NumberOfText and then truncates, and any other type gives 0. On a file, the
    // engine's own sqlite3_column_int64 conversion is used.
    if (server_) {
        const Value v = server_->Column(column);
        switch (v.type) {
            case Value::Type::kInteger:
                return v.integer;
            case Value::Type::kReal:
                return static_cast<std::int64_t>(v.real);
            case Value::Type::kText:
                return static_cast<std::int64_t>(NumberOfText(v.bytes).value_or(0.0));
            default:
                return 0;
        }
    }
    return sqlite3_column_int64(stmt_, column);
}

std::string Statement::ColumnText(int column) const {
    if (server_) return server_->ColumnText(column);
    // The text is fetched before its byte count, the order SQLite documents, so the length matches
    // the converted text. NULL comes back as "", so only ColumnIsNull tells NULL from an empty
    // text.
    const unsigned char* text = sqlite3_column_text(stmt_, column);
    int n = sqlite3_column_bytes(stmt_, column);
    return text ? std::string(reinterpret_cast<const char*>(text), n) : std::string();
}

bool Statement::ColumnIsNull(int column) const {
    if (server_) return server_->ColumnIsNull(column);
    return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

// ---- Database ----

Database::Database(const fs::path& path, OpenMode mode) : path_(path), mode_(mode) {
    // Existence and the header are checked before the engine opens anything, so a missing, foreign
    // or truncated file gets its own message. The flags never include SQLITE_OPEN_CREATE, so a
    // missing file is never made.
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
        throw DatabaseError("数据库文件不存在: " + path.string());
    }
    if (!LooksLikeSqliteFile(path)) {
        throw DatabaseError("数据库文件已损坏或不是数据库: " + path.string(), 0, path);
    }
    if (mode == OpenMode::kSharedReadWrite) {
        // A bare file name has no parent path; its folder is then the current directory.
        fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
        // The engine writes a journal beside the file: a read-only folder would only
        // show up at the first change, so refuse it here.
        if (::access(folder.c_str(), W_OK) != 0 || ::access(path.c_str(), W_OK) != 0) {
            throw DatabaseError("数据库文件或其文件夹是只读的: " + path.string());
        }
    }
    // Each connection is used by one thread at a time: the engine's own locking per call
    // is not needed. URIs serve ATTACH of old files read only; the connection's own file is
    // named by an absolute path, which is never read as a URI.
    int flags = (mode == OpenMode::kReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) |
                SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_URI;
    std::string file = fs::absolute(path).string();
    if (const int rc = sqlite3_open_v2(file.c_str(), &db_, flags, nullptr); rc != SQLITE_OK) {
        // On failure, sqlite3_open_v2 usually still returns a handle carrying the message; a null
        // handle means allocation failed. Either way the handle is closed before throwing.
        std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        throw DatabaseError(message + ": " + path.string(), rc, path);
    }
    try {
        Configure();
        // sqlite3_db_readonly gives 1 when the engine fell back to read-only despite the
        // read-write flag. A shared database must be writable, so that counts as failure.
        if (mode == OpenMode::kSharedReadWrite && sqlite3_db_readonly(db_, "main") == 1) {
            throw DatabaseError("数据库文件是只读的: " + path.string());
        }
    } catch (...) {
        sqlite3_close(db_);
        db_ = nullptr;
        throw;
    }
}

Database::Database(InMemoryTag) {
    if (sqlite3_open_v2(":memory:", &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) != SQLITE_OK) {
        sqlite3_close(db_);
        throw DatabaseError("cannot open an in-memory database");
    }
    Configure();
}

std::unique_ptr<Database> Database::Create(const fs::path& path, int fileMode) {
    std::error_code ec;
    // Existing paths are refused, and O_EXCL also refuses a file that appears between this check
    // and the open.
    if (fs::exists(path, ec)) throw DatabaseError("文件已存在: " + path.string());
    // The file is made here with its permissions; the engine takes an empty file as a new
    // database (its own default would let every user read it).
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC,
                          static_cast<mode_t>(fileMode));
    if (fd < 0) {
        const int error = errno;
        // ENOSPC becomes SQLITE_FULL, so callers reading Code() see a full disk as they would from
        // the engine. Every other error reports SQLITE_CANTOPEN.
        throw DatabaseError(std::string(std::strerror(error)) + ": " + path.string(),
                            error == ENOSPC ? SQLITE_FULL : SQLITE_CANTOPEN);
    }
    ::close(fd);
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) != SQLITE_OK) {
        std::string message = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        throw DatabaseError(message + ": " + path.string());
    }
    // Writing the header makes the file a real database before anything else opens it.
    char* error = nullptr;
    if (sqlite3_exec(db, "CREATE TABLE olva_init(x); DROP TABLE olva_init;", nullptr, nullptr,
                     &error) != SQLITE_OK) {
        std::string message = error ? error : "create";
        sqlite3_free(error);
        sqlite3_close(db);
        throw DatabaseError(message + ": " + path.string());
    }
    sqlite3_close(db);
    // The file is reopened through the checking constructor, so it passes the same header, size
    // and writability tests as any existing database.
    return std::make_unique<Database>(path, OpenMode::kSharedReadWrite);
}

std::unique_ptr<Database> Database::InMemory() {
    return std::unique_ptr<Database>(new Database(InMemoryTag{}));
}

Database::Database(ServerTag, const std::string& uri)
    : server_(std::make_unique<ServerLink>(uri)) {}

std::unique_ptr<Database> Database::Connect(const std::string& uri) {
    return std::unique_ptr<Database>(new Database(ServerTag{}, uri));
}

std::string Database::ServerName() const { return server_ ? server_->Shown() : std::string(); }

Database::~Database() {
    // sqlite3_close_v2 accepts a handle that still has unfinalized statements; the engine closes
    // it once the last one is finalized.
    if (db_) sqlite3_close_v2(db_);
}

namespace {

// olva_number(X): X when it is an integer or a real, the number a text holds by the one rule
// of NumberOfText, else null. Copies take values through it, so that a text or a byte block
// in a number field never travels as it is.
void NumberFunction(sqlite3_context* context, int, sqlite3_value** args) {
    // For example, olva_number(5) is 5 and a blob is NULL. A text that NumberOfText accepts always
    // comes back as a real, even when it holds a whole number; one it rejects gives NULL.
    switch (sqlite3_value_type(args[0])) {
        case SQLITE_INTEGER:
        case SQLITE_FLOAT:
            sqlite3_result_value(context, args[0]);
            return;
        case SQLITE_TEXT: {
            const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(args[0]));
            const int bytes = sqlite3_value_bytes(args[0]);
            if (const auto number = NumberOfText(std::string_view(text ? text : "", bytes))) {
                sqlite3_result_double(context, *number);
                return;
            }
            break;
        }
        default:
            break;
    }
    sqlite3_result_null(context);
}

}  // namespace

void Database::Configure() {
    // Extended codes make DatabaseError::Code precise. The 2000 ms busy timeout lets a statement
    // wait out another connection's lock before failing with SQLITE_BUSY.
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, 2000);
    RegisterGbkCollation(db_);
    // A practice's subject list is read whole each time the records window opens; a page
    // cache that holds it spares re-reading the file (32 MB, taken only as pages are read).
    Execute("PRAGMA cache_size = -32768");
    // It is registered as deterministic, which lets the engine reuse results and allows the
    // function in indexed expressions.
    sqlite3_create_function_v2(db_, kNumberFunction, 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                               nullptr, NumberFunction, nullptr, nullptr, nullptr);
    // Reading the schema makes the engine read the header now: a file that is no
    // database fails here rather than in the middle of some later action.
    Statement check(*this, "SELECT count(*) FROM sqlite_master");
    check.Step();
}

void Database::Execute(std::string_view sql) {
    if (server_) return server_->Execute(sql);
    char* error = nullptr;
    // sqlite3_exec needs a zero-terminated string, which a string_view does not promise; it also
    // runs several statements separated by semicolons.
    std::string text(sql);
    if (sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : sqlite3_errmsg(db_);
        sqlite3_free(error);
        throw DatabaseError(message, sqlite3_extended_errcode(db_), path_);
    }
}

std::int64_t Database::LastInsertRowId() const {
    return server_ ? server_->lastInsert : sqlite3_last_insert_rowid(db_);
}

// Counts the rows changed by the most recent INSERT, UPDATE or DELETE on this connection.
int Database::Changes() const { return server_ ? server_->changes : sqlite3_changes(db_); }

// On a server the program's tables live in the connection's current schema; names fold to
// lower case there.
bool Database::HasTable(std::string_view table, std::string_view schema) {
    if (server_) {
        Statement s(*this, "SELECT 1 FROM information_schema.tables WHERE table_schema = "
                           "current_schema() AND lower(table_name) = lower(?1)");
        s.Bind(1, table);
        return s.Step();
    }
    // The schema parameter lets an attached database such as "old" be asked about. NOCASE follows
    // the engine's case-insensitive table names, and type = 'table' leaves views out.
    Statement s(*this, "SELECT 1 FROM pragma_table_list WHERE schema = ?2 AND type = 'table' "
                       "AND name = ?1 COLLATE NOCASE");
    s.Bind(1, table).Bind(2, schema);
    return s.Step();
}

std::vector<std::string> Database::Columns(std::string_view table, std::string_view schema) {
    std::vector<std::string> columns;
    if (server_) {
        // The key column every table has on a server stands for the file's own row key.
        Statement s(*this, "SELECT column_name FROM information_schema.columns WHERE "
                           "table_schema = current_schema() AND lower(table_name) = lower(?1) "
                           "AND column_name <> 'rowid' ORDER BY ordinal_position");
        s.Bind(1, table);
        while (s.Step()) columns.push_back(s.ColumnText(0));
        return columns;
    }
    // HasTable admits only real tables, so a view or a missing name yields an empty list, the same
    // as the server branch gives.
    if (!HasTable(table, schema)) return columns;
    Statement s(*this, "SELECT name FROM pragma_table_info(?1, ?2) ORDER BY cid");
    s.Bind(1, table).Bind(2, schema);
    while (s.Step()) columns.push_back(s.ColumnText(0));
    return columns;
}

bool Database::HasIndex(std::string_view index) {
    if (server_) {
        Statement s(*this, "SELECT 1 FROM pg_indexes WHERE schemaname = current_schema() AND "
                           "lower(indexname) = lower(?1)");
        s.Bind(1, index);
        return s.Step();
    }
    // Only main is searched, so an index in an attached database is never reported.
    Statement s(*this, "SELECT 1 FROM main.sqlite_master WHERE type = 'index' "
                       "AND name = ?1 COLLATE NOCASE");
    s.Bind(1, index);
    return s.Step();
}

std::vector<std::string> Database::IndexColumns(std::string_view index) {
    std::vector<std::string> columns;
    if (server_) {
        // Plain columns only; an expression term reads as empty.
        Statement s(*this,
                    "SELECT coalesce(a.attname, '') FROM pg_index i JOIN pg_class c ON "
                    "c.oid = i.indexrelid JOIN pg_namespace n ON n.oid = c.relnamespace "
                    "CROSS JOIN LATERAL unnest(i.indkey) WITH ORDINALITY AS k(attnum, pos) "
                    "LEFT JOIN pg_attribute a ON a.attrelid = i.indrelid AND a.attnum = k.attnum "
                    "WHERE n.nspname = current_schema() AND lower(c.relname) = lower(?1) "
                    "ORDER BY k.pos");
        s.Bind(1, index);
        while (s.Step()) columns.push_back(s.ColumnText(0));
        return columns;
    }
    // An expression term has a NULL name, which ColumnText turns into "", matching the server
    // branch.
    Statement s(*this, "SELECT name FROM pragma_index_info(?1) ORDER BY seqno");
    s.Bind(1, index);
    while (s.Step()) columns.push_back(s.ColumnText(0));
    return columns;
}

void Database::Fail(std::string_view what) const {
    if (server_) server_->Fail(what, nullptr);
    // The message comes from the connection's latest error, so Fail must be called right after the
    // failing call, before another call replaces it.
    throw DatabaseError(std::string(what) + ": " + sqlite3_errmsg(db_),
                        sqlite3_extended_errcode(db_), path_);
}

// ---- Transaction ----

Transaction::Transaction(Database& db) : db_(db) {
    if (db_.IsServer()) {
        db_.Server()->Begin();
    } else {
        // IMMEDIATE takes the write lock at once, so a busy database fails here, after the busy
        // timeout, rather than partway through the writes.
        db_.Execute("BEGIN IMMEDIATE");
    }
}

Transaction::~Transaction() {
    if (!open_) return;
    if (db_.IsServer()) {
        db_.Server()->Rollback();
    } else {
        // The result is ignored because a destructor must not throw, and this one may run while a
        // DatabaseError is unwinding.
        sqlite3_exec(db_.Handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    }
}

void Transaction::Commit() {
    if (db_.IsServer()) {
        db_.Server()->Commit();
    } else {
        db_.Execute("COMMIT");
    }
    // open_ is cleared only after the commit returns, so a COMMIT that throws still leaves the
    // destructor to roll back.
    open_ = false;
}

// ---- helpers ----

void CopyDatabaseInto(Database& from, Database& to) {
    // Step -1 copies every page in one step. Finish runs before the check so the backup object is
    // released on both paths; SQLITE_DONE is the only success.
    sqlite3_backup* backup = sqlite3_backup_init(to.Handle(), "main", from.Handle(), "main");
    if (!backup) to.Fail("backup");
    int rc = sqlite3_backup_step(backup, -1);
    sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE) to.Fail("backup");
}

std::string QuoteIdentifier(std::string_view name) {
    // For example, a"b becomes "a""b", so the name cannot end the quoted identifier early.
    std::string out = "\"";
    for (char c : name) {
        if (c == '"') out.push_back('"');
        out.push_back(c);
    }
    out.push_back('"');
    return out;
}

bool LooksLikeSqliteFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::array<unsigned char, 100> header{};
    // A file shorter than the 100-byte header is refused.
    if (!in.read(reinterpret_cast<char*>(header.data()), header.size())) return false;
    // sizeof counts the terminating zero, so 16 bytes are compared.
    static constexpr char kMagic[] = "SQLite format 3";  // with its terminating zero
    for (size_t i = 0; i < sizeof kMagic; ++i) {
        if (header[i] != static_cast<unsigned char>(kMagic[i])) return false;
    }
    auto be32 = [&](size_t at) {
        return std::uint32_t{header[at]} << 24 | std::uint32_t{header[at + 1]} << 16 |
               std::uint32_t{header[at + 2]} << 8 | std::uint32_t{header[at + 3]};
    };
    // The page size is a big-endian 16-bit value at offset 16, and 1 stands for 65536 in SQLite's
    // format. Only powers of two from 512 pass: 4096 does, 1000 does not.
    std::uint32_t pageSize = std::uint32_t{header[16]} << 8 | header[17];
    if (pageSize == 1) pageSize = 65536;
    if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0) return false;
    std::error_code ec;
    auto size = fs::file_size(path, ec);
    // The file must hold a whole number of pages. For example, 4096-byte pages allow 40960 bytes
    // but not 40000.
    if (ec || size < pageSize || size % pageSize != 0) return false;
    // A journal or write-ahead log beside the file may still change its size.
    fs::path journal = path;
    journal += "-journal";
    fs::path wal = path;
    wal += "-wal";
    if (fs::exists(journal, ec) || fs::exists(wal, ec)) return true;
    // The header's page count at offset 28 is trusted only when it is nonzero and the change
    // counter at 24 equals the version-valid-for number at 92; otherwise the earlier size checks
    // decide alone. For example, 10 pages of 4096 bytes need exactly 40960 bytes.
    std::uint32_t pages = be32(28);
    bool countValid = pages != 0 && be32(24) == be32(92);
    return !countValid || std::uint64_t{pages} * pageSize == size;
}

}  // namespace olva::store
