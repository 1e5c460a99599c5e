#include "transfer/transfercopy.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <limits>
#include <vector>

#include "store/database.h"
#include "store/fieldplan.h"
#include "store/fileops.h"
#include "store/schema.h"
#include "store/value.h"

namespace olva::transfer {
namespace {

// What a transfer carries of a table: everything but ProGrp; a measurement's time to the
// whole second.
std::vector<store::FieldRun> RunsFor(const std::string& table) {
    if (table != "OvCust" && table != "OvData" && table != "OvPro" && table != "OvPrDt") {
        throw store::DatabaseError("不能传送的数据表: " + table);
    }
    std::vector<store::FieldRun> runs = store::CopyRuns(table, {"ProGrp"});
    store::SetKind(runs, "MeDate", store::Kind::kWholeSecond);
    return runs;
}

bool IsNumberField(const std::string& table, const std::string& field) {
    const store::FieldDef* def = store::FindFieldDef(table, field);
    return def && (def->type == store::FieldType::kDouble || def->type == store::FieldType::kDateTime ||
                   def->type == store::FieldType::kInteger);
}

// A number field's value as it travels: a number as it is, a text by the one rule of
// NumberOfText (a text that is no number, or a byte block, goes as no value; an import has
// refused those before it copies).
std::string NumberSql(const std::string& q) {
    return "CASE WHEN typeof(" + q + ") IN ('text', 'blob') THEN " + store::kNumberFunction + "(" + q +
           ") ELSE " + q + " END";
}

std::string ValueSql(const std::string& table, const store::FieldPlan& f, const std::string& prefix) {
    std::string q = prefix + store::QuoteIdentifier(f.name);
    switch (f.kind) {
        case store::Kind::kFlag:
            // Other engines store true as -1 or leave a flag empty.
            return "coalesce(CAST(" + q + " AS REAL) <> 0, 0)";
        case store::Kind::kWholeSecond:
            return "round(" + NumberSql(q) + " * 86400) / 86400";
        case store::Kind::kCopy:
        case store::Kind::kDateOnly:  // not a kind the transfer uses
            break;
    }
    return IsNumberField(table, f.name) ? NumberSql(q) : q;
}

// The fields of the table as the source has them (required ones must be there).
std::vector<store::FieldPlan> PlanFor(store::Database& db, const TableCopy& copy) {
    std::vector<std::string> sourceColumns = db.Columns(copy.table, copy.fromSchema);
    if (sourceColumns.empty()) throw store::DatabaseError("档案中没有数据表 " + copy.table);
    return store::PlanForColumns(RunsFor(copy.table), sourceColumns, "档案", copy.table);
}

// The value as the refusal shows it: a text, shortened; a byte block by its kind.
std::string Shown(const store::Value& v) {
    if (v.type == store::Value::Type::kBlob) return "二进位资料";
    std::string text = v.AsText();
    std::size_t cut = 0, characters = 0;
    while (cut < text.size() && characters < 20) {
        ++cut;
        while (cut < text.size() && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) ++cut;
        ++characters;
    }
    if (cut < text.size()) text = text.substr(0, cut) + "…";
    return "「" + text + "」";
}

}  // namespace

void AttachDatabase(store::Database& db, const std::filesystem::path& file, const std::string& alias,
                    bool readOnly) {
    const std::string uri = store::DatabaseFileUri(file, readOnly);
    store::Statement attach(db, "ATTACH DATABASE ?1 AS " + store::QuoteIdentifier(alias));
    attach.Bind(1, uri);
    attach.Step();
    try {
        store::Statement check(db, "SELECT count(*) FROM " + store::QuoteIdentifier(alias) + ".sqlite_master");
        check.Step();
    } catch (...) {
        DetachDatabase(db, alias);
        throw;
    }
}

void DetachDatabase(store::Database& db, const std::string& alias) {
    db.Execute("DETACH DATABASE " + store::QuoteIdentifier(alias));
}

int CountTableRows(store::Database& db, const std::string& schema, const std::string& table) {
    if (!db.HasTable(table, schema)) {
        throw store::DatabaseError("档案中没有数据表 " + table);
    }
    store::Statement count(db, "SELECT count(*) FROM " + store::QuoteIdentifier(schema) + "." +
                            store::QuoteIdentifier(table));
    count.Step();
    return static_cast<int>(count.ColumnInteger(0));
}

void CheckTransferNumbers(store::Database& db, const std::string& schema, const std::string& table) {
    std::vector<std::string> fields;
    for (const store::FieldPlan& f : PlanFor(db, {table, schema, "main", ""})) {
        if (f.kind != store::Kind::kFlag && IsNumberField(table, f.name)) fields.push_back(f.name);
    }
    if (fields.empty()) return;
    // Numbers pass in the engine; only rows with a text or a byte block are looked at here.
    std::string columns, suspect;
    for (std::size_t k = 0; k < fields.size(); ++k) {
        const std::string q = store::QuoteIdentifier(fields[k]);
        columns += ", " + q;
        suspect += std::string(k ? " OR " : "") + "typeof(" + q + ") IN ('text', 'blob')";
    }
    const std::string source = store::QuoteIdentifier(schema) + "." + store::QuoteIdentifier(table);
    store::Statement rows(db, "SELECT rowid" + columns + " FROM " + source + " WHERE " + suspect +
                           " ORDER BY rowid");
    while (rows.Step()) {
        for (std::size_t k = 0; k < fields.size(); ++k) {
            const store::Value v = rows.Column(static_cast<int>(k) + 1);
            if (v.type == store::Value::Type::kText) {
                const std::string_view text = v.bytes;
                if (store::NumberOfText(text) ||
                    text.find_first_not_of(" \t") == std::string_view::npos) {
                    continue;  // a number written as text, or a blank: no value
                }
            } else if (v.type != store::Value::Type::kBlob) {
                continue;
            }
            store::Statement position(db, "SELECT count(*) FROM " + source + " WHERE rowid <= ?1");
            position.Bind(1, rows.ColumnInteger(0));
            position.Step();
            throw NotANumberError("数据表 " + table + " 第 " +
                                  std::to_string(position.ColumnInteger(0)) + " 笔资料的字段 " +
                                  fields[k] + " 不是数值：" + Shown(v) + "。");
        }
    }
}

int CopyTransferTable(store::Database& db, const TableCopy& copy, const RowsCopied& afterStep,
                      int rowsPerStep) {
    const std::vector<store::FieldPlan> plan = PlanFor(db, copy);
    std::string names, values;
    for (size_t k = 0; k < plan.size(); ++k) {
        names += (k ? ", " : "") + store::QuoteIdentifier(plan[k].name);
        values += (k ? ", " : "") + ValueSql(copy.table, plan[k], "t.");
    }
    const std::string source = store::QuoteIdentifier(copy.fromSchema) + "." + store::QuoteIdentifier(copy.table);
    const std::string insert = "INSERT INTO " + store::QuoteIdentifier(copy.toSchema) + "." +
                               store::QuoteIdentifier(copy.table) + " (" + names + ") SELECT " + values;
    rowsPerStep = std::max(rowsPerStep, 1);
    int copied = 0;
    auto run = [&](store::Statement& statement) {
        try {
            statement.Step();
        } catch (const store::DatabaseError& e) {
            throw store::DatabaseError("数据表 " + copy.table + " 的资料无法复制: " + e.what());
        }
        statement.Reset();
        int rows = db.Changes();
        copied += rows;
        if (afterStep) afterStep(rows);
    };

    if (copy.orderField.empty()) {
        // Table order: each step takes the next rows after the last key copied.
        store::Statement boundary(db, "SELECT rowid FROM " + source +
                                   " WHERE rowid > ?1 ORDER BY rowid LIMIT 1 OFFSET ?2");
        store::Statement step(db, insert + " FROM " + source +
                               " AS t WHERE t.rowid > ?1 AND t.rowid <= ?2 ORDER BY t.rowid");
        std::int64_t last = std::numeric_limits<std::int64_t>::min();
        for (;;) {
            boundary.Bind(1, last).Bind(2, rowsPerStep - 1);
            std::int64_t upTo = std::numeric_limits<std::int64_t>::max();
            bool more = boundary.Step();
            if (more) upTo = boundary.ColumnInteger(0);
            boundary.Reset();
            step.Bind(1, last).Bind(2, upTo);
            run(step);
            if (!more) break;
            last = upTo;
        }
        return copied;
    }

    // A sorted copy: the order is taken once into a numbered list, which the steps walk.
    db.Execute("DROP TABLE IF EXISTS temp.olva_transfer_order");
    db.Execute("CREATE TEMP TABLE olva_transfer_order (seq INTEGER PRIMARY KEY, src INTEGER)");
    db.Execute("INSERT INTO temp.olva_transfer_order (src) SELECT rowid FROM " + source +
               " ORDER BY " + store::QuoteIdentifier(copy.orderField) + " COLLATE GBK, rowid");
    try {
        store::Statement count(db, "SELECT count(*) FROM temp.olva_transfer_order");
        count.Step();
        const std::int64_t n = count.ColumnInteger(0);
        count.Reset();
        store::Statement step(db, insert + " FROM temp.olva_transfer_order AS o JOIN " + source +
                               " AS t ON t.rowid = o.src WHERE o.seq > ?1 AND o.seq <= ?2 "
                               "ORDER BY o.seq");
        for (std::int64_t from = 0; from < n || from == 0; from += rowsPerStep) {
            step.Bind(1, from).Bind(2, from + rowsPerStep);
            run(step);
            if (n == 0) break;
        }
    } catch (...) {
        try {
            db.Execute("DROP TABLE IF EXISTS temp.olva_transfer_order");
        } catch (const store::DatabaseError&) {
            // The transaction that failed is rolled back with the list.
        }
        throw;
    }
    db.Execute("DROP TABLE temp.olva_transfer_order");
    return copied;
}

}  // namespace olva::transfer
