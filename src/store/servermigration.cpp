#include "store/servermigration.h"

#include "store/database.h"
#include "store/schema.h"

namespace olva::store {
namespace {

// Rows per INSERT: each statement a round trip to the server.
constexpr int kRowsPerInsert = 200;

std::string Lower(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

bool Numeric(FieldType type) {
    return type == FieldType::kDouble || type == FieldType::kDateTime ||
           type == FieldType::kInteger || type == FieldType::kFlag ||
           type == FieldType::kAutoIncrement;
}

long long CountRows(Database& db, const std::string& table) {
    Statement s(db, "SELECT count(*) FROM " + QuoteIdentifier(table));
    return s.Step() ? s.ColumnInteger(0) : 0;
}

}  // namespace

void CopyTableRows(Database& from, Database& to, const TableDef& table, bool keepKeys) {
    const std::vector<std::string> present = from.Columns(table.name);
    auto has = [&present](const std::string& field) {
        for (const auto& c : present) {
            if (Lower(c) == Lower(field)) return true;
        }
        return false;
    };
    std::string select;
    std::string names;
    bool ownKey = true;
    int columns = 0;
    for (const FieldDef& f : table.fields) {
        if (f.type == FieldType::kAutoIncrement) {
            ownKey = false;
            if (!keepKeys) continue;
        }
        if (!has(f.name)) continue;
        const std::string q = QuoteIdentifier(f.name);
        if (columns++) {
            select += ", ";
            names += ", ";
        }
        // A text or byte block in a number field goes over as the number it holds, or none;
        // a flag without a value as 0.
        std::string term =
            Numeric(f.type) && !from.IsServer() ? std::string(kNumberFunction) + "(" + q + ")" : q;
        if (f.type == FieldType::kFlag) term = "coalesce(" + term + ", 0)";
        select += term;
        names += q;
    }
    if (ownKey && keepKeys) {
        // The row key of a table without a key field of its own keeps its value too.
        select += ", rowid";
        names += ", rowid";
        ++columns;
    }
    Statement read(from, "SELECT " + select + " FROM " + QuoteIdentifier(table.name) +
                             " ORDER BY rowid");
    auto insertFor = [&](int rows) {
        std::string sql = "INSERT INTO " + QuoteIdentifier(table.name) + " (" + names + ") VALUES ";
        int param = 0;
        for (int r = 0; r < rows; ++r) {
            sql += r ? ", (" : "(";
            for (int c = 0; c < columns; ++c) sql += (c ? ", ?" : "?") + std::to_string(++param);
            sql += ")";
        }
        return sql;
    };
    Statement full(to, insertFor(kRowsPerInsert));
    int inBatch = 0;
    std::vector<Value> pending;
    pending.reserve(static_cast<std::size_t>(kRowsPerInsert * columns));
    auto flush = [&](Statement& s) {
        for (std::size_t i = 0; i < pending.size(); ++i) s.Bind(static_cast<int>(i) + 1, pending[i]);
        s.Step();
        s.Reset();
        pending.clear();
        inBatch = 0;
    };
    while (read.Step()) {
        for (int c = 0; c < columns; ++c) pending.push_back(read.Column(c));
        if (++inBatch == kRowsPerInsert) flush(full);
    }
    if (inBatch > 0) {
        Statement last(to, insertFor(inBatch));
        flush(last);
    }
    if (!keepKeys || !to.IsServer()) return;
    // The server's key counter continues after the highest key copied.
    std::string key = "rowid";
    for (const FieldDef& f : table.fields) {
        if (f.type == FieldType::kAutoIncrement) key = f.name;
    }
    Statement counter(to, "SELECT setval(pg_get_serial_sequence(?1, ?2), coalesce(max(" +
                              QuoteIdentifier(key) + "), 0) + 1, false) FROM " +
                              QuoteIdentifier(table.name));
    counter.Bind(1, Lower(table.name)).Bind(2, Lower(key));
    counter.Step();
}

std::vector<TableCount> CountMainRows(Database& db) {
    std::vector<TableCount> counts;
    for (const TableDef& table : Tables(FileLayout::kMain)) {
        counts.push_back({table.name, CountRows(db, table.name)});
    }
    return counts;
}

std::vector<TableCount> CopyMainDatabaseToServer(Database& from, Database& to) {
    if (!to.IsServer()) throw DatabaseError("the target is not a database server");
    Transaction tx(to);
    for (const TableCount& c : CountMainRows(to)) {
        if (c.rows != 0) {
            throw DatabaseError("服务器上的数据库已有资料（数据表 " + c.table + " 有 " +
                                std::to_string(c.rows) + " 笔），不能移入。请使用一个空的数据库。");
        }
    }
    const std::vector<TableCount> source = CountMainRows(from);
    for (const TableDef& table : Tables(FileLayout::kMain)) CopyTableRows(from, to, table, true);
    const std::vector<TableCount> copied = CountMainRows(to);
    for (std::size_t i = 0; i < source.size(); ++i) {
        if (copied[i].rows != source[i].rows) {
            throw DatabaseError("数据表 " + source[i].table + " 读出 " +
                                std::to_string(source[i].rows) + " 笔，服务器上却有 " +
                                std::to_string(copied[i].rows) + " 笔；没有移入任何资料。");
        }
    }
    tx.Commit();
    return copied;
}

}  // namespace olva::store
