/*
 * Builds, from the schema, the list of fields that a copy between two main databases carries, then
 * fits it to the columns a source file really has. CopyRuns walks a table's schema fields in
 * order, drops autoincrement keys and the named leave-outs, and cuts the rest into runs by
 * AddedGroup. Fields of group 0 form required runs, and each later addition forms an optional run
 * of its own. SetKind then changes how single fields travel, and PlanForColumns flattens the runs
 * into the final plan against the source's column list.
 */
#include "store/fieldplan.h"

#include <algorithm>
#include <cctype>

#include "store/database.h"
#include "store/schema.h"

namespace olva::store {
namespace {

// Names match when they have equal length and are equal byte for byte after tolower; each byte is
// cast to unsigned char first, so bytes above 0x7F are valid arguments.
bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

bool HasColumn(const std::vector<std::string>& columns, std::string_view name) {
    return std::any_of(columns.begin(), columns.end(),
                       [&](const std::string& c) { return SameName(c, name); });
}

}  // namespace

std::vector<FieldRun> CopyRuns(std::string_view table,
                               std::initializer_list<std::string_view> leaveOut) {
    // Only the main layout is searched, so a table that exists only in the knowledge or maker file
    // throws here.
    const TableDef* def = FindTable(FileLayout::kMain, table);
    if (!def) throw DatabaseError("不能复制的数据表: " + std::string(table));
    std::vector<FieldRun> runs;
    int group = -1;
    for (const FieldDef& field : def->fields) {
        if (field.type == FieldType::kAutoIncrement) continue;
        if (std::any_of(leaveOut.begin(), leaveOut.end(),
                        [&](std::string_view n) { return SameName(n, field.name); })) {
            continue;
        }
        const int added = AddedGroup(def->name, field.name);
        // A new run starts whenever the group changes. For OvPrDt this gives a required run ProNo
        // to ProCond, an optional run ProAGL and ProAGH (group 4), and a second required run
        // ProEng, ProFlg, PrtFG; MKEY is skipped.
        if (runs.empty() || added != group) {
            // The run is optional exactly when its group is not 0, that is, when an older file may
            // lack it.
            runs.push_back({{}, added != 0});
            group = added;
        }
        runs.back().fields.push_back(
            {field.name, field.type == FieldType::kFlag ? Kind::kFlag : Kind::kCopy});
    }
    return runs;
}

void SetKind(std::vector<FieldRun>& runs, std::string_view field, Kind kind) {
    for (FieldRun& run : runs) {
        for (FieldPlan& f : run.fields) {
            // Every matching field in every run is changed; a name found in no run changes nothing
            // and raises no error.
            if (SameName(f.name, field)) f.kind = kind;
        }
    }
}

std::vector<FieldPlan> PlanForColumns(const std::vector<FieldRun>& runs,
                                      const std::vector<std::string>& columns,
                                      std::string_view source, std::string_view table) {
    std::vector<FieldPlan> plan;
    for (const FieldRun& run : runs) {
        for (const FieldPlan& f : run.fields) {
            if (HasColumn(columns, f.name)) {
                plan.push_back(f);
            } else if (run.optional) {
                break;
            } else {
                throw MissingFieldError(std::string(source) + "的数据表 " + std::string(table) +
                                        " 没有字段 " + f.name);
            }
        }
    }
    return plan;
}

}  // namespace olva::store
