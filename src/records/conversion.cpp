#include "records/conversion.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

#include "records/database.h"

namespace olva::records {
namespace {

enum class Kind { kCopy, kFlag, kDateOnly };

struct FieldPlan {
    std::string name;
    Kind kind = Kind::kCopy;
};

// One run of fields: required ones must exist; an optional group is copied in order
// while the old table has its fields, and stops at the first one missing.
struct FieldRun {
    std::vector<FieldPlan> fields;
    bool optional = false;
};

std::vector<FieldPlan> Numbered(const char* stem, int count) {
    std::vector<FieldPlan> out;
    for (int i = 1; i <= count; ++i) out.push_back({stem + std::to_string(i), Kind::kCopy});
    return out;
}

std::vector<FieldRun> RunsFor(const std::string& table) {
    if (table == "OvCust") {
        return {{{{"CustNo"},
                  {"Name"},
                  {"Sex", Kind::kFlag},
                  {"DBirth", Kind::kDateOnly},
                  {"Addr"},
                  {"Tel"},
                  {"Tel2"},
                  {"Tel3"},
                  {"EMail"},
                  {"BType"},
                  {"Height"},
                  {"Weight"},
                  {"Memo"},
                  {"CustCat"},
                  {"CustFG"},
                  {"PrtFG", Kind::kFlag}}}};
    }
    if (table == "OvData") {
        std::vector<FieldPlan> fields = {{"CustNo"}, {"MeDate"},  {"MeVota", Kind::kFlag},
                                         {"MEMO1"},  {"MEMO2"},   {"AutoKey"}};
        for (auto& f : Numbered("ME", 24)) fields.push_back(f);
        fields.push_back({"PrtFG", Kind::kFlag});
        return {{fields}, {{{"STD"}}, true}};
    }
    if (table == "OvPro") {
        std::vector<FieldPlan> group = {{"ProFN"}};
        for (const char* stem : {"ProScrp", "ProPrg", "ProParm"}) {
            for (auto& f : Numbered(stem, 4)) group.push_back(f);
        }
        return {{{{"ProNo"},
                  {"ProName"},
                  {"ProData"},
                  {"ProPict"},
                  {"ProScal", Kind::kFlag},
                  {"PrtFG", Kind::kFlag}}},
                {group, true}};
    }
    if (table == "OvPrDt") {
        return {{{{"ProNo"}, {"ProSubN"}, {"ProNote"}, {"ProAnd"}, {"ProCond"}, {"ProEng"}}},
                {{{"ProAGL"}, {"ProAGH"}}, true},
                {{{"ProFlg", Kind::kFlag}, {"PrtFG", Kind::kFlag}}}};
    }
    throw DatabaseError("不能转换的数据表: " + table);
}

bool HasColumn(const std::vector<std::string>& columns, const std::string& name) {
    return std::any_of(columns.begin(), columns.end(), [&](const std::string& c) {
        return c.size() == name.size() &&
               std::equal(c.begin(), c.end(), name.begin(), [](char a, char b) {
                   return std::tolower(static_cast<unsigned char>(a)) ==
                          std::tolower(static_cast<unsigned char>(b));
               });
    });
}

}  // namespace

int CopyOldTable(Database& old, Database& target, const std::string& table,
                 const RowProgress& progress) {
    std::vector<std::string> oldColumns = old.Columns(table);
    if (oldColumns.empty()) {
        throw DatabaseError("旧数据库 " + old.Path().string() + " 没有数据表 " + table);
    }
    std::vector<FieldPlan> plan;
    for (const FieldRun& run : RunsFor(table)) {
        for (const FieldPlan& f : run.fields) {
            if (HasColumn(oldColumns, f.name)) {
                plan.push_back(f);
            } else if (run.optional) {
                break;
            } else {
                throw MissingFieldError("旧数据库 " + old.Path().string() + " 的数据表 " + table +
                                        " 没有字段 " + f.name);
            }
        }
    }

    std::string names, params;
    for (size_t k = 0; k < plan.size(); ++k) {
        if (k) {
            names += ", ";
            params += ", ";
        }
        names += QuoteIdentifier(plan[k].name);
        params += "?" + std::to_string(k + 1);
    }
    std::string quotedTable = QuoteIdentifier(table);

    Statement count(old, "SELECT count(*) FROM " + quotedTable);
    count.Step();
    int n = static_cast<int>(count.ColumnInteger(0)) + 1;

    Statement read(old, "SELECT " + names + " FROM " + quotedTable + " ORDER BY rowid");
    Statement write(target, "INSERT INTO " + quotedTable + " (" + names + ") VALUES (" + params + ")");
    int i = 0;
    while (read.Step()) {
        if (progress) progress(i, n);
        for (size_t k = 0; k < plan.size(); ++k) {
            int column = static_cast<int>(k);
            int param = column + 1;
            switch (plan[k].kind) {
                case Kind::kCopy:
                    write.BindColumnOf(param, read, column);
                    break;
                case Kind::kFlag:
                    // Older files store true as -1 or leave a flag empty.
                    write.Bind(param, std::int64_t{read.ColumnDouble(column) != 0.0});
                    break;
                case Kind::kDateOnly:
                    if (read.ColumnIsNull(column)) {
                        write.Bind(param, Value::Null());
                    } else {
                        write.Bind(param, std::trunc(read.ColumnDouble(column)));
                    }
                    break;
            }
        }
        try {
            write.Step();
        } catch (const DatabaseError& e) {
            throw DatabaseError("数据表 " + table + " 第 " + std::to_string(i + 1) +
                                " 笔资料无法转换: " + e.what());
        }
        write.Reset();
        ++i;
    }
    return i;
}

void UpdateLatestMeasurements(Database& db) {
    db.Execute("UPDATE OvCust SET PREMEA = 0");
    db.Execute(
        "UPDATE OvCust SET PREMEA = latest.MeDate "
        "FROM (SELECT CustNo, coalesce(max(MeDate), 0) AS MeDate FROM OvData GROUP BY CustNo) "
        "AS latest WHERE latest.CustNo = OvCust.CustNo");
}

}  // namespace olva::records
