#include "store/serverengine.h"

#include <libpq-fe.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <cstdlib>
#include <regex>

#include "store/database.h"

namespace olva::store {
namespace {

// Type numbers of the server's built-in types (fixed in its catalogue).
constexpr Oid kBool = 16;
constexpr Oid kBytea = 17;
constexpr Oid kInt8 = 20;
constexpr Oid kInt2 = 21;
constexpr Oid kInt4 = 23;
constexpr Oid kOid = 26;
constexpr Oid kFloat4 = 700;
constexpr Oid kFloat8 = 701;
constexpr Oid kNumeric = 1700;

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c != prefix[i]) return false;
    }
    return true;
}

std::string_view TrimmedStart(std::string_view sql) {
    while (!sql.empty() && (sql.front() == ' ' || sql.front() == '\n' || sql.front() == '\t')) {
        sql.remove_prefix(1);
    }
    return sql;
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// A big-endian whole number of n bytes (the server's binary form).
std::uint64_t BigEndian(const char* p, int n) {
    std::uint64_t v = 0;
    for (int i = 0; i < n; ++i) v = v << 8 | static_cast<unsigned char>(p[i]);
    return v;
}

// The server's binary numeric: digit count, weight, sign and scale, then base-10000 digits.
double NumericValue(const char* p, int length) {
    if (length < 8) return 0.0;
    const int digits = static_cast<std::int16_t>(BigEndian(p, 2));
    const int weight = static_cast<std::int16_t>(BigEndian(p + 2, 2));
    const unsigned sign = static_cast<unsigned>(BigEndian(p + 4, 2));
    if (sign == 0xC000) return std::numeric_limits<double>::quiet_NaN();
    double value = 0.0;
    for (int i = 0; i < digits && 8 + 2 * i + 1 < length; ++i) {
        value += static_cast<double>(BigEndian(p + 8 + 2 * i, 2)) * std::pow(10000.0, weight - i);
    }
    return sign == 0x4000 ? -value : value;
}

}  // namespace

bool IsServerUri(std::string_view text) {
    return StartsWithIgnoringCase(text, "POSTGRESQL://") || StartsWithIgnoringCase(text, "POSTGRES://");
}

std::string ShownServerUri(std::string_view uri) {
    // postgresql://user:secret@host/db → postgresql://user@host/db
    const std::size_t scheme = uri.find("://");
    if (scheme == std::string_view::npos) return std::string(uri);
    const std::size_t at = uri.find('@', scheme + 3);
    const std::size_t slash = uri.find('/', scheme + 3);
    if (at == std::string_view::npos || (slash != std::string_view::npos && slash < at)) {
        return std::string(uri);
    }
    const std::size_t colon = uri.find(':', scheme + 3);
    if (colon == std::string_view::npos || colon > at) return std::string(uri);
    return std::string(uri.substr(0, colon)) + std::string(uri.substr(at));
}

std::string TranslateForServer(std::string_view sql) {
    std::string out;
    out.reserve(sql.size() + 32);
    int bare = 0;
    for (std::size_t i = 0; i < sql.size(); ++i) {
        const char c = sql[i];
        if (c == '\'') {
            // A literal goes over unchanged, its doubled quotes with it.
            std::size_t end = i + 1;
            while (end < sql.size()) {
                if (sql[end] == '\'' && end + 1 < sql.size() && sql[end + 1] == '\'') {
                    end += 2;
                } else if (sql[end] == '\'') {
                    break;
                } else {
                    ++end;
                }
            }
            out.append(sql.substr(i, end - i + 1));
            i = end;
        } else if (c == '"') {
            out.push_back('"');
            std::size_t end = i + 1;
            for (; end < sql.size(); ++end) {
                if (sql[end] == '"' && end + 1 < sql.size() && sql[end + 1] == '"') {
                    out += "\"\"";
                    ++end;
                } else if (sql[end] == '"') {
                    break;
                } else {
                    out.push_back(Lower(sql[end]));
                }
            }
            out.push_back('"');
            i = end;
        } else if (c == '?') {
            std::size_t end = i + 1;
            while (end < sql.size() && sql[end] >= '0' && sql[end] <= '9') ++end;
            if (end > i + 1) {
                out += '$';
                out.append(sql.substr(i + 1, end - i - 1));
                i = end - 1;
            } else {
                out += '$' + std::to_string(++bare);
            }
        } else if (StartsWithIgnoringCase(sql.substr(i), "CHAR(") &&
                   (i == 0 || !(std::isalnum(static_cast<unsigned char>(sql[i - 1])) ||
                                sql[i - 1] == '_'))) {
            out += "chr(";
            i += 4;
        } else {
            out.push_back(c);
        }
    }
    if (out.find("COLLATE") != std::string::npos) {
        static const std::regex gbk(R"(([A-Za-z_][A-Za-z0-9_]*|"[^"]+") COLLATE GBK)");
        out = std::regex_replace(out, gbk, "convert_to($1, 'GB18030')");
        // The trimmed number compared without regard to case: the lower case of each side,
        // as the server's index on the trimmed number holds it.
        static const std::regex number(
            R"((trim\([^()]*\([^()]*\)\)) = (\$[0-9]+) COLLATE NOCASE)");
        out = std::regex_replace(out, number, "lower($1) = lower($2)");
        static const std::regex term(R"((trim\([^()]*\([^()]*\)\)) COLLATE NOCASE)");
        out = std::regex_replace(out, term, "lower($1)");
    }
    if (StartsWithIgnoringCase(TrimmedStart(out), "INSERT INTO")) out += " RETURNING rowid";
    return out;
}

// ---- ServerLink ----

ServerLink::ServerLink(const std::string& uri) : shown_(ShownServerUri(uri)), uri_(uri) {
    conn_ = PQconnectdb(uri.c_str());
    if (!conn_) throw DatabaseError("无法连接数据库服务器 " + shown_ + "：内存不足");
    if (PQstatus(conn_) != CONNECTION_OK) {
        std::string cause = PQerrorMessage(conn_);
        while (!cause.empty() && (cause.back() == '\n' || cause.back() == ' ')) cause.pop_back();
        PQfinish(conn_);
        conn_ = nullptr;
        throw DatabaseError("无法连接数据库服务器 " + shown_ + "：" + cause);
    }
    // Texts travel as UTF-8 whatever the server's own encoding; notices stay off the
    // terminal.
    PQsetClientEncoding(conn_, "UTF8");
    PQsetNoticeProcessor(conn_, [](void*, const char*) {}, nullptr);
    Execute("SET extra_float_digits = 3");
}

ServerLink::~ServerLink() {
    if (conn_) PQfinish(conn_);
}

constexpr long long kWriteLock = 0x6F6C7661;

void ServerLink::Begin() {
    Execute("BEGIN");
    inTransaction_ = true;
    try {
        Execute("SELECT pg_advisory_xact_lock(" + std::to_string(kWriteLock) + ")");
    } catch (...) {
        Rollback();
        throw;
    }
}

void ServerLink::Commit() {
    Execute("COMMIT");
    inTransaction_ = false;
}

void ServerLink::Rollback() {
    try {
        Execute("ROLLBACK");
    } catch (const DatabaseError&) {
        // The connection was lost: the server has rolled back already.
    }
    inTransaction_ = false;
}

void ServerLink::ReconnectIfLost() {
    if (PQstatus(conn_) == CONNECTION_OK || inTransaction_) return;
    PQreset(conn_);
    if (PQstatus(conn_) == CONNECTION_OK) {
        PQsetClientEncoding(conn_, "UTF8");
        PGresult* r = PQexec(conn_, "SET extra_float_digits = 3");
        PQclear(r);
    }
}

void ServerLink::Execute(std::string_view sql) {
    ReconnectIfLost();
    const std::string text = TranslateForServer(sql);
    PGresult* result = PQexec(conn_, text.c_str());
    const ExecStatusType status = PQresultStatus(result);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) Fail("execute", result);
    const char* tuples = PQcmdTuples(result);
    changes = tuples && *tuples ? std::atoi(tuples) : 0;
    if (StartsWithIgnoringCase(TrimmedStart(text), "INSERT INTO") && PQntuples(result) > 0) {
        lastInsert = std::atoll(PQgetvalue(result, 0, 0));
    }
    PQclear(result);
}

void ServerLink::Fail(std::string_view what, PGresult* result) const {
    std::string message = result ? PQresultErrorMessage(result) : "";
    if (message.empty()) message = PQerrorMessage(conn_);
    while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) {
        message.pop_back();
    }
    if (result) PQclear(result);
    const bool lost = PQstatus(conn_) != CONNECTION_OK;
    if (lost) message = "与数据库服务器 " + shown_ + " 的连接已断开：" + message;
    throw DatabaseError(std::string(what) + ": " + message);
}

// ---- ServerQuery ----

ServerQuery::ServerQuery(ServerLink& link, std::string_view sql)
    : link_(link), sql_(TranslateForServer(sql)) {
    returnsKey_ = StartsWithIgnoringCase(TrimmedStart(sql_), "INSERT INTO");
    // Room for every $N the statement names.
    int most = 0;
    for (std::size_t i = 0; i < sql_.size(); ++i) {
        if (sql_[i] != '$' || i + 1 >= sql_.size() || sql_[i + 1] < '0' || sql_[i + 1] > '9') {
            continue;
        }
        most = std::max(most, std::atoi(sql_.c_str() + i + 1));
    }
    params_.resize(most);
    binary_.resize(most, false);
}

ServerQuery::~ServerQuery() { Clear(); }

void ServerQuery::Clear() {
    if (result_) PQclear(result_);
    result_ = nullptr;
    row_ = -1;
    rows_ = 0;
}

void ServerQuery::Bind(int index, const Value& value) {
    if (index < 1) throw DatabaseError("bind: parameter " + std::to_string(index));
    if (static_cast<std::size_t>(index) > params_.size()) {
        params_.resize(index);
        binary_.resize(index, false);
    }
    auto& slot = params_[index - 1];
    binary_[index - 1] = false;
    switch (value.type) {
        case Value::Type::kNull:
            slot.reset();
            break;
        case Value::Type::kInteger:
            slot = std::to_string(value.integer);
            break;
        case Value::Type::kReal: {
            char buf[40];
            std::snprintf(buf, sizeof buf, "%.17g", value.real);
            slot = buf;
            break;
        }
        case Value::Type::kText:
            // A text cannot hold a zero byte on the server: what follows one is not stored.
            slot = value.bytes.substr(0, value.bytes.find('\0'));
            break;
        case Value::Type::kBlob:
            slot = value.bytes;
            binary_[index - 1] = true;
            break;
    }
}

void ServerQuery::Run() {
    const int n = static_cast<int>(params_.size());
    std::vector<const char*> values(n);
    std::vector<int> lengths(n);
    std::vector<int> formats(n);
    std::vector<Oid> types(n);
    for (int i = 0; i < n; ++i) {
        values[i] = params_[i] ? params_[i]->data() : nullptr;
        lengths[i] = params_[i] ? static_cast<int>(params_[i]->size()) : 0;
        formats[i] = binary_[i] ? 1 : 0;
        types[i] = binary_[i] ? kBytea : 0;
    }
    link_.ReconnectIfLost();
    // Rows come in the binary form: numbers need no printing on the server nor reading here.
    PGresult* result = PQexecParams(link_.Connection(), sql_.c_str(), n, types.data(),
                                    values.data(), lengths.data(), formats.data(), 1);
    const ExecStatusType status = PQresultStatus(result);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) link_.Fail("step", result);
    const char* tuples = PQcmdTuples(result);
    link_.changes = tuples && *tuples ? std::atoi(tuples) : 0;
    if (returnsKey_) {
        if (PQntuples(result) > 0) {
            result_ = result;
            row_ = 0;
            rows_ = PQntuples(result);
            link_.lastInsert = Column(0).AsInteger();
        }
        PQclear(result);
        result_ = nullptr;
        rows_ = 0;
    } else {
        result_ = result;
        rows_ = PQntuples(result);
    }
    row_ = -1;
}

bool ServerQuery::Step() {
    if (row_ == -1 && !result_ && rows_ == 0) {
        Run();
        if (returnsKey_) {
            row_ = 0;  // ran; nothing to hand out
            return false;
        }
    }
    if (row_ + 1 >= rows_) {
        row_ = rows_;
        return false;
    }
    ++row_;
    return true;
}

void ServerQuery::Rewind() { Clear(); }

void ServerQuery::Reset() {
    Clear();
    for (auto& p : params_) p.reset();
    std::fill(binary_.begin(), binary_.end(), false);
}

int ServerQuery::ColumnCount() const { return result_ ? PQnfields(result_) : 0; }

std::string ServerQuery::ColumnName(int column) const {
    const char* name = result_ ? PQfname(result_, column) : nullptr;
    return name ? name : "";
}

bool ServerQuery::ColumnIsNull(int column) const {
    return !result_ || row_ < 0 || row_ >= rows_ || PQgetisnull(result_, row_, column);
}

Value ServerQuery::Column(int column) const {
    if (ColumnIsNull(column)) return Value::Null();
    const char* data = PQgetvalue(result_, row_, column);
    const int length = PQgetlength(result_, row_, column);
    switch (PQftype(result_, column)) {
        case kBool:
            return Value::Integer(length > 0 && data[0] != 0 ? 1 : 0);
        case kInt2:
            return Value::Integer(static_cast<std::int16_t>(BigEndian(data, 2)));
        case kInt4:
            return Value::Integer(static_cast<std::int32_t>(BigEndian(data, 4)));
        case kOid:
            return Value::Integer(static_cast<std::uint32_t>(BigEndian(data, 4)));
        case kInt8:
            return Value::Integer(static_cast<std::int64_t>(BigEndian(data, 8)));
        case kFloat4: {
            const std::uint32_t bits = static_cast<std::uint32_t>(BigEndian(data, 4));
            float f = 0;
            std::memcpy(&f, &bits, sizeof f);
            return Value::Real(f);
        }
        case kFloat8: {
            const std::uint64_t bits = BigEndian(data, 8);
            double d = 0;
            std::memcpy(&d, &bits, sizeof d);
            return Value::Real(d);
        }
        case kNumeric:
            return Value::Real(NumericValue(data, length));
        case kBytea:
            return Value::Blob(std::string(data, length));
        default:
            // Texts of every kind come as their UTF-8 bytes.
            return Value::Text(std::string(data, length));
    }
}

std::string ServerQuery::ColumnText(int column) const {
    if (ColumnIsNull(column)) return {};
    switch (PQftype(result_, column)) {
        case kBool:
        case kInt2:
        case kInt4:
        case kOid:
        case kInt8:
        case kFloat4:
        case kFloat8:
        case kNumeric:
            return Column(column).AsText();
        default:
            return std::string(PQgetvalue(result_, row_, column), PQgetlength(result_, row_, column));
    }
}

}  // namespace olva::store
