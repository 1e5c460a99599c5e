#pragma once
// A connection to one database file through SQLite's C API, and prepared statements on
// it. Every value goes in as a bound parameter; only identifiers checked against the
// schema or the file's own table list are ever written into statement text.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "store/value.h"

struct sqlite3;
struct sqlite3_stmt;

namespace olva::store {

// The SQL function every connection has: olva_number(X) is X when it is a number, the number
// a text holds by the rule of NumberOfText, else null.
inline constexpr char kNumberFunction[] = "olva_number";

// An error of the engine: it ends the action that ran it. Code() is the engine's
// (extended) result code when the engine reported it, 0 otherwise.
class DatabaseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    DatabaseError(const std::string& what, int code) : std::runtime_error(what), code_(code) {}
    DatabaseError(const std::string& what, int code, std::filesystem::path file)
        : std::runtime_error(what), code_(code), file_(std::move(file)) {}
    int Code() const { return code_; }
    // The database file the error came from, when a connection to a file reported it.
    const std::filesystem::path& File() const { return file_; }

private:
    int code_ = 0;
    std::filesystem::path file_;
};

// A field that the table lacks (callers treating a field as optional catch this one).
class MissingFieldError : public DatabaseError {
public:
    using DatabaseError::DatabaseError;
};

// A text longer than its field: refused, never cut.
class FieldSizeError : public DatabaseError {
public:
    using DatabaseError::DatabaseError;
};

enum class OpenMode {
    kSharedReadWrite,  // the main database
    kReadOnly,         // knowledge base, the maker's programmes, an old database
};

class Database;
class ServerLink;
class ServerQuery;

// A prepared statement. Parameters are numbered from 1 as in SQLite.
class Statement {
public:
    Statement(Database& db, std::string_view sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    Statement(Statement&& other) noexcept;

    Statement& Bind(int index, const Value& value);
    Statement& Bind(int index, std::string_view text);
    Statement& Bind(int index, double value);
    Statement& Bind(int index, std::int64_t value);
    Statement& Bind(int index, int value) { return Bind(index, static_cast<std::int64_t>(value)); }
    // Binds the current column value of another statement unchanged (copying rows). Text
    // and bytes are not copied: the binding holds only until `from` steps again.
    Statement& BindColumnOf(int index, const Statement& from, int column);

    // Returns true while a row is ready; false when done.
    bool Step();
    void Reset();   // also clears the bindings
    void Rewind();  // ready to run again with the same bindings
    // Runs a statement that returns no rows.
    void Run() {
        Step();
        Reset();
    }

    int ColumnCount() const;
    std::string ColumnName(int column) const;
    Value Column(int column) const;
    // A number by the one rule of NumberOfText: a text that is no number, a byte block and
    // a null read 0.
    double ColumnDouble(int column) const;
    std::int64_t ColumnInteger(int column) const;
    std::string ColumnText(int column) const;
    bool ColumnIsNull(int column) const;

    sqlite3_stmt* Handle() const { return stmt_; }

private:
    Database* db_;
    sqlite3_stmt* stmt_ = nullptr;
    std::unique_ptr<ServerQuery> server_;  // a statement on a database server instead
};

class Database {
public:
    // Opens an existing file; never creates one. Throws DatabaseError when the file is
    // missing, not an SQLite database, damaged, or (read-write) cannot be written.
    Database(const std::filesystem::path& path, OpenMode mode);
    // Creates a new, empty database file (the file must not exist yet) with the given
    // permissions (the process's umask still applies): by default the owner's alone, as
    // for every file of the data folder; the engine gives its journal the same.
    static std::unique_ptr<Database> Create(const std::filesystem::path& path,
                                            int fileMode = kOwnerOnly);
    static constexpr int kOwnerOnly = 0600;
    // Files that every user of the machine may read (the shipped databases the build makes).
    static constexpr int kReadableByAll = 0644;
    // A private in-memory database (tests, scratch work).
    static std::unique_ptr<Database> InMemory();
    // The main database on a PostgreSQL server ("postgresql://user@host:port/dbname"; the
    // password by the server's usual means). Throws DatabaseError naming the server and the
    // cause when it cannot be reached.
    static std::unique_ptr<Database> Connect(const std::string& uri);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    // True for a database on a server: statements are said again in the server's dialect,
    // and the schema is read from its catalogue.
    bool IsServer() const { return server_ != nullptr; }
    // The server's address as it may be shown (no password); empty for a file.
    std::string ServerName() const;
    ServerLink* Server() const { return server_.get(); }
    OpenMode Mode() const { return mode_; }
    sqlite3* Handle() const { return db_; }

    // Statements without parameters (schema, transactions).
    void Execute(std::string_view sql);
    std::int64_t LastInsertRowId() const;
    int Changes() const;

    bool HasTable(std::string_view table, std::string_view schema = "main");
    // The table's columns in stored order; empty when the table does not exist.
    std::vector<std::string> Columns(std::string_view table, std::string_view schema = "main");
    // True when the main schema has an index of that name (ASCII case folded).
    bool HasIndex(std::string_view index);
    // Columns of a named index, in index order; empty when there is no such index.
    std::vector<std::string> IndexColumns(std::string_view index);

    [[noreturn]] void Fail(std::string_view what) const;

private:
    struct InMemoryTag {};
    Database(InMemoryTag);
    struct ServerTag {};
    Database(ServerTag, const std::string& uri);
    void Configure();

    sqlite3* db_ = nullptr;
    std::unique_ptr<ServerLink> server_;
    std::filesystem::path path_;
    OpenMode mode_ = OpenMode::kSharedReadWrite;
};

// One transaction; rolled back unless Commit() was called.
class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void Commit();

private:
    Database& db_;
    bool open_ = true;
};



// Copies the whole of one database into another (the engine's online backup); the
// target's previous content is replaced.
void CopyDatabaseInto(Database& from, Database& to);

// Writes an identifier in double quotes, doubling any quote inside. Only for names
// checked against the schema or the file's table list.
std::string QuoteIdentifier(std::string_view name);

// True when the file begins with SQLite's header and its size agrees with the page
// count the header gives (a file cut short is refused before any engine use).
bool LooksLikeSqliteFile(const std::filesystem::path& path);

}  // namespace olva::store
