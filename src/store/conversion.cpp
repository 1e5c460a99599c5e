#include "store/conversion.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "store/database.h"
#include "store/fieldplan.h"
#include "store/fileops.h"
#include "store/schema.h"

namespace olva::store {
namespace {

// What conversion carries of a table: everything but PREMEA (worked out again afterwards)
// and ProGrp; a birth date reduced to its date.
std::vector<FieldRun> RunsFor(const std::string& table) {
    if (table != "OvCust" && table != "OvData" && table != "OvPro" && table != "OvPrDt") {
        throw DatabaseError("不能转换的数据表: " + table);
    }
    std::vector<FieldRun> runs = CopyRuns(table, {"PREMEA", "ProGrp"});
    SetKind(runs, "DBirth", Kind::kDateOnly);
    return runs;
}

}  // namespace

void AttachOldDatabase(Database& target, const std::filesystem::path& oldFile) {
    const std::string uri = DatabaseFileUri(oldFile, true);
    Statement attach(target, "ATTACH DATABASE ?1 AS old");
    attach.Bind(1, uri);
    attach.Step();
    // Reading the old schema now turns a file that is no database into an error here.
    Statement check(target, "SELECT count(*) FROM old.sqlite_master");
    check.Step();
}

void DetachOldDatabase(Database& target) { target.Execute("DETACH DATABASE old"); }

int CopyOldTable(Database& target, const std::string& table, const RowProgress& progress,
                 int rowsPerStep) {
    std::vector<std::string> oldColumns = target.Columns(table, "old");
    if (oldColumns.empty()) throw DatabaseError("旧数据库没有数据表 " + table);
    const std::vector<FieldPlan> plan =
        PlanForColumns(RunsFor(table), oldColumns, "旧数据库", table);

    std::string names, values;
    for (size_t k = 0; k < plan.size(); ++k) {
        std::string q = QuoteIdentifier(plan[k].name);
        names += (k ? ", " : "") + q;
        values += k ? ", " : "";
        switch (plan[k].kind) {
            case Kind::kCopy:
                values += q;
                break;
            case Kind::kFlag:
                // Older files store true as -1 or leave a flag empty.
                values += "coalesce(CAST(" + q + " AS REAL) <> 0, 0)";
                break;
            case Kind::kDateOnly:
                values += "CASE WHEN " + q + " IS NULL THEN NULL ELSE CAST(CAST(" + q +
                          " AS REAL) AS INTEGER) END";
                break;
        }
    }
    std::string oldTable = "old." + QuoteIdentifier(table);

    Statement count(target, "SELECT count(*) FROM " + oldTable);
    count.Step();
    int n = static_cast<int>(count.ColumnInteger(0)) + 1;

    // Each step copies the next rowsPerStep rows after the last key copied.
    Statement boundary(target, "SELECT rowid FROM " + oldTable +
                                   " WHERE rowid > ?1 ORDER BY rowid LIMIT 1 OFFSET ?2");
    Statement copy(target, "INSERT INTO main." + QuoteIdentifier(table) + " (" + names +
                               ") SELECT " + values + " FROM " + oldTable +
                               " WHERE rowid > ?1 AND rowid <= ?2 ORDER BY rowid");
    rowsPerStep = std::max(rowsPerStep, 1);
    std::int64_t last = std::numeric_limits<std::int64_t>::min();
    int copied = 0;
    for (;;) {
        boundary.Bind(1, last).Bind(2, rowsPerStep - 1);
        std::int64_t upTo = std::numeric_limits<std::int64_t>::max();
        bool more = boundary.Step();
        if (more) upTo = boundary.ColumnInteger(0);
        boundary.Reset();
        if (progress) progress(copied, n);
        copy.Bind(1, last).Bind(2, upTo);
        try {
            copy.Step();
        } catch (const DatabaseError& e) {
            throw DatabaseError("数据表 " + table + " 的资料无法转换: " + e.what());
        }
        copy.Reset();
        copied += target.Changes();
        if (!more) break;
        last = upTo;
    }
    return copied;
}

void UpdateLatestMeasurements(Database& db) {
    // Measurements belong to a subject by the trimmed number, as everywhere else; each
    // subject's latest date is read from the number index, not by grouping every row.
    db.Execute("UPDATE OvCust SET PREMEA = coalesce((SELECT max(MeDate) FROM OvData WHERE " +
               TrimmedNumberExpression("OvData.CustNo") + " = " +
               TrimmedNumberExpression("OvCust.CustNo") + "), 0)");
}

}  // namespace olva::store
