#pragma once
// The engine side of a main database kept on a PostgreSQL server, for practices whose
// workstations share one patient file. The program writes its statements once, in the
// embedded engine's dialect; here they are said again in the server's, and the server's
// rows are handed out as the same values.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/value.h"

struct pg_conn;
struct pg_result;

namespace olva::store {

// True for "postgresql://…" and "postgres://…": a server, not a database file.
bool IsServerUri(std::string_view text);

// The URI without its password, fit to be shown ("postgresql://olva@host:5432/praxis").
std::string ShownServerUri(std::string_view uri);

// One statement in the server's dialect: numbered and bare parameters become $N,
// identifiers in double quotes fold to lower case as unquoted ones do, char() becomes
// chr(), the GBK order becomes the order of the GB18030 bytes (the same for every
// character GBK has), a case-blind comparison of the trimmed number compares lower case,
// and an INSERT returns the new row's key.
std::string TranslateForServer(std::string_view sql);

class ServerLink {
public:
    explicit ServerLink(const std::string& uri);
    ~ServerLink();
    ServerLink(const ServerLink&) = delete;
    ServerLink& operator=(const ServerLink&) = delete;

    // Runs statements without parameters (several may be given at once).
    void Execute(std::string_view sql);
    [[noreturn]] void Fail(std::string_view what, pg_result* result) const;
    pg_conn* Connection() const { return conn_; }
    const std::string& Shown() const { return shown_; }
    const std::string& Uri() const { return uri_; }

    // A transaction: it first takes the lock every writing transaction on the server takes,
    // so that the workstations write one after another, as writers to a database file do.
    // A rollback on a connection that was lost has happened on the server already.
    void Begin();
    void Commit();
    void Rollback();

    // A connection the server or the network dropped is made again before the next statement,
    // but never inside a transaction, whose statements must all reach the same one.
    void ReconnectIfLost();

    std::int64_t lastInsert = 0;
    int changes = 0;

private:
    pg_conn* conn_ = nullptr;
    std::string shown_;
    std::string uri_;
    bool inTransaction_ = false;
};

// A statement on the server: run when it is first stepped, its rows then read one by one.
class ServerQuery {
public:
    ServerQuery(ServerLink& link, std::string_view sql);
    ~ServerQuery();
    ServerQuery(const ServerQuery&) = delete;
    ServerQuery& operator=(const ServerQuery&) = delete;

    void Bind(int index, const Value& value);
    bool Step();
    void Rewind();
    void Reset();

    int ColumnCount() const;
    std::string ColumnName(int column) const;
    Value Column(int column) const;
    bool ColumnIsNull(int column) const;
    std::string ColumnText(int column) const;

private:
    void Run();
    void Clear();

    ServerLink& link_;
    std::string sql_;
    bool returnsKey_ = false;
    std::vector<std::optional<std::string>> params_;
    std::vector<bool> binary_;
    pg_result* result_ = nullptr;
    int row_ = -1;
    int rows_ = 0;
};

}  // namespace olva::store
