#pragma once
// Which fields of a table are copied between two databases, and how each value travels.
// The fields come from the schema: a copy names only the fields it leaves out and the few
// that travel in a way of their own.

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace olva::store {

enum class Kind { kCopy, kFlag, kDateOnly, kWholeSecond };

struct FieldPlan {
    std::string name;
    Kind kind = Kind::kCopy;
};

// Required fields must exist; an optional run is copied in order while the source has
// its fields and stops at the first one missing.
struct FieldRun {
    std::vector<FieldPlan> fields;
    bool optional = false;
};

// 0 for a field every main database has; otherwise the number of the later version's
// addition it belongs to, which an older file may lack (kept with the schema).
int AddedGroup(std::string_view table, std::string_view field);

// The fields of a table of the main database as a copy between two files takes them, in
// the schema's order: keys the engine assigns and the fields named in `leaveOut` stay
// behind; flags travel as flags, everything else as it is. The fields every file has form
// the required runs; each group a later version added forms an optional run of its own.
// Throws DatabaseError for a table the main database does not have.
std::vector<FieldRun> CopyRuns(std::string_view table,
                               std::initializer_list<std::string_view> leaveOut);
// Sets how one field of the runs travels.
void SetKind(std::vector<FieldRun>& runs, std::string_view field, Kind kind);

// The fields of `runs` that a source table with `columns` has (names compared ignoring
// ASCII case). A required field it lacks throws MissingFieldError, worded
// "<source>的数据表 <table> 没有字段 <field>".
std::vector<FieldPlan> PlanForColumns(const std::vector<FieldRun>& runs,
                                      const std::vector<std::string>& columns,
                                      std::string_view source, std::string_view table);

}  // namespace olva::store
