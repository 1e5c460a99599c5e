#pragma once
// The sortable, searchable list of subjects that the save, records and comparison windows
// show. The order always comes from the query. Opening reads every row whole, in one
// statement, so showing a row (a table model's data()) never runs a statement and cannot
// meet an error of the engine.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/database.h"
#include "records/subjectrecord.h"

namespace olva::records {

inline constexpr int kSubjectColumnCount = 12;

enum class SubjectSearch { kNone, kPrefix, kDate };

struct SubjectColumn {
    const char* header;
    const char* sortField;  // the field the query orders by
    SubjectSearch search;
    int width;
    bool centred;
};

// Columns 0 ... 11: Index, 编号, 姓名, 性别, 生日, 年龄, 最近测量时间, 电话, 地址, e-mail,
// 移动电话, 传真.
const SubjectColumn& SubjectColumnAt(int column);

// Shared by every subject list for the whole run: the absolute value is the sort column
// (1 ... 11), negative means descending. 1 at program start; a 0 reads as -1.
class SubjectSortState {
public:
    int Value() const { return value_ == 0 ? -1 : value_; }
    void Set(int value) { value_ = value; }
    int Column() const;
    bool Descending() const { return Value() < 1; }
    // A click on the header of column c (0 counts as 1): the current column flips its
    // direction, another column keeps the direction.
    void HeaderClicked(int column);

private:
    int value_ = 1;
};

enum class SearchOutcome { kUnavailable, kFound, kNotFound };

class SubjectList {
public:
    SubjectList(store::Database& db, SubjectSortState& sort);
    SubjectList(const SubjectList&) = delete;
    SubjectList& operator=(const SubjectList&) = delete;

    // Runs the query in the order of the sort state and stands on the first row. On an
    // error of the engine (thrown) the list stays as it was.
    void Open();
    // A header click: sorts on the column and goes to the first row whose number begins
    // with the number of the row that was current. On an error of the engine (thrown)
    // the list and the sort state stay as they were.
    void SortOnHeader(int column);

    int SortColumn() const { return sortColumn_; }
    bool Descending() const { return descending_; }
    SubjectSearch SearchKind() const { return SubjectColumnAt(sortColumn_).search; }

    int Count() const { return static_cast<int>(entries_.size()); }
    bool Empty() const { return entries_.empty(); }
    // 0-based; -1 when the list is empty.
    int CurrentRow() const { return current_; }
    void SetCurrentRow(int row);
    std::int64_t KeyAt(int row) const { return entries_[static_cast<std::size_t>(row)].key; }
    const std::string& NumberAt(int row) const {
        return entries_[static_cast<std::size_t>(row)].number;
    }

    // The whole row as read when the list was opened or reloaded.
    const SubjectRecord& At(int row) const {
        return records_[entries_[static_cast<std::size_t>(row)].record];
    }
    // The current row; nullptr when the list is empty.
    const SubjectRecord* Current() const { return current_ < 0 ? nullptr : &At(current_); }
    // Reads the rows again in the same order (after a row was written); a row that is
    // gone keeps what was read before. Throws on an error of the engine, the rows then
    // stay as they were.
    void ReloadRows();
    // ReloadRows for showing a change: on an error of the engine the rows stay as they
    // were read and false is returned.
    bool ReadRowsAgain();

    // First row in list order whose number equals the text (ASCII case ignored), or
    // begins with it; -1 when none does.
    int FindNumber(std::string_view number) const;
    int FindNumberPrefix(std::string_view prefix) const;
    int FindKey(std::int64_t key) const;
    // Moves there and returns true when found; stays otherwise.
    bool GotoNumber(std::string_view number);
    bool GotoNumberPrefix(std::string_view prefix);

    // Looks for the trimmed text in the field of the sort column: a prefix for text
    // columns, an equal birth date for the birth-date column (parseDate gives the day,
    // or nothing when the text is no date). A found row becomes current.
    SearchOutcome Search(std::string_view text,
                         const std::function<std::optional<double>(std::string_view)>& parseDate);

private:
    // A row in list order; its record stays where it was read, so that sorting a large
    // list moves only these.
    struct Entry {
        std::int64_t key;
        std::string number;  // CustNo
        std::string text;    // sort field as text (text columns)
        double value;        // sort field as number (date columns)
        std::size_t record;  // in records_
    };

    store::Database& db_;
    SubjectSortState& sort_;
    int sortColumn_ = 1;
    bool descending_ = false;
    std::vector<Entry> entries_;
    std::vector<SubjectRecord> records_;  // in the order read
    int current_ = -1;
};

}  // namespace olva::records
