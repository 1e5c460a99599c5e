#pragma once
// A cursor over the rows of one table: the order and filter are the engine's, the rows are
// read from the file when the cursor stands on them. Only the row keys in cursor order are
// kept, so a list of a hundred thousand subjects costs little memory.
//
// Moving to another row posts a pending edit. After a delete the cursor stands on the
// following row, at end when none is left. A detail cursor linked to a master shows only
// the rows whose link field equals the master's current row and follows the master.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "records/database.h"
#include "records/value.h"

namespace olva::records {

struct OrderTerm {
    std::string field;
    bool descending = false;
};

struct EqualityFilter {
    std::string field;
    Value value;
};

enum class LocateMode {
    kExactIgnoreCase,  // the whole field equals the value, ASCII letters in either case
    kPrefix,           // the field begins with the value, ASCII letters in either case
};

struct Bookmark {
    std::int64_t rowKey = 0;
    bool valid = false;
};

class Cursor;
// Fills the display-only fields of the row the cursor stands on.
using DisplayFields = std::map<std::string, std::string>;
using DisplayHook = std::function<void(const Cursor&, DisplayFields&)>;

class Cursor {
public:
    // All columns of one table, with an optional equality filter and order. Text is
    // ordered as GBK systems order it; rows of equal keys keep their stored order.
    Cursor(Database& db, std::string table, std::optional<EqualityFilter> filter = std::nullopt,
           std::vector<OrderTerm> order = {});
    // A table ordered by a named index ("OvProB") or a field list ("ProNo ASC, MKEY DESC").
    static Cursor OpenTable(Database& db, std::string table, std::string_view order);
    ~Cursor();
    Cursor(const Cursor&) = delete;
    Cursor& operator=(const Cursor&) = delete;
    Cursor(Cursor&& other) = delete;

    const std::string& Table() const { return table_; }
    const std::vector<std::string>& Columns() const { return columns_; }
    bool HasField(std::string_view field) const { return ColumnIndex(field) >= 0; }

    // Reads the rows again (after changes by another cursor); stands on the first row.
    void Requery();

    void First();
    void Next();
    void Prior();
    bool AtEnd() const { return position_ >= keys_.size(); }
    int RecordCount() const { return static_cast<int>(keys_.size()); }
    // 1-based position in the cursor; 0 at end.
    int RecNo() const { return AtEnd() ? 0 : static_cast<int>(position_) + 1; }
    // Moves to a 1-based position; past the end stands at end.
    void MoveTo(int recNo);

    Bookmark GetBookmark() const;
    // False (and no move) when the row is no longer in the cursor.
    bool GotoBookmark(const Bookmark& bookmark);

    // Moves to the first row, in cursor order, whose field matches; false when none does
    // (the cursor then stays where it was).
    bool Locate(std::string_view field, const Value& value, LocateMode mode);
    bool Locate(std::string_view field, std::string_view text, LocateMode mode) {
        return Locate(field, Value::Text(std::string(text)), mode);
    }

    void Append();
    void Edit();
    void Post();
    void Cancel();
    void Delete();
    bool Editing() const { return state_ != State::kBrowse; }

    // Field access by name (ASCII case ignored). A field the table lacks throws
    // MissingFieldError; a null reads as empty text, 0 or false.
    Value Get(std::string_view field) const;
    std::string Text(std::string_view field) const { return Get(field).AsText(); }
    double Double(std::string_view field) const { return Get(field).AsDouble(); }
    double DateTime(std::string_view field) const { return Get(field).AsDouble(); }
    bool Flag(std::string_view field) const { return Get(field).AsFlag(); }
    std::int64_t Integer(std::string_view field) const { return Get(field).AsInteger(); }

    // Writes need Append or Edit first. A text longer than its field throws FieldSizeError
    // and leaves the field as it was.
    void Set(std::string_view field, const Value& value);
    void SetText(std::string_view field, std::string_view text) {
        Set(field, Value::Text(std::string(text)));
    }
    void SetDouble(std::string_view field, double v) { Set(field, Value::Real(v)); }
    void SetDateTime(std::string_view field, double v) { Set(field, Value::Real(v)); }
    void SetFlag(std::string_view field, bool v) { Set(field, Value::Integer(v ? 1 : 0)); }
    void SetInteger(std::string_view field, std::int64_t v) { Set(field, Value::Integer(v)); }
    void SetBlob(std::string_view field, std::string bytes) {
        Set(field, Value::Blob(std::move(bytes)));
    }

    // The display-only fields, filled by the hook each time a row is fetched.
    void SetDisplayHook(DisplayHook hook);
    void SetDisplayEnabled(bool enabled);
    // Empty for an unknown display field, at end, or while display fields are off.
    std::string Display(std::string_view name) const;

    // Shows only the rows whose detailField equals the master's masterField, following
    // the master as it moves. The master must outlive the link (or Unlink first).
    void LinkToMaster(Cursor& master, std::string masterField, std::string detailField);
    void Unlink();

private:
    enum class State { kBrowse, kEdit, kInsert };

    int ColumnIndex(std::string_view field) const;
    int RequireColumn(std::string_view field) const;
    void LoadKeys();
    void Fetch();  // reads the current row and refreshes the display fields
    void PostIfEditing();
    void Moved();  // after any change of position
    void MasterMoved();

    Database& db_;
    std::string table_;
    std::vector<std::string> columns_;
    std::optional<EqualityFilter> filter_;
    std::vector<OrderTerm> order_;
    std::string whereSql_;  // " WHERE ..." with the filter's parameter, or empty

    std::vector<std::int64_t> keys_;
    std::size_t position_ = 0;
    std::vector<Value> row_;
    State state_ = State::kBrowse;
    std::vector<Value> buffer_;
    std::vector<bool> changed_;

    DisplayHook displayHook_;
    bool displayEnabled_ = true;
    DisplayFields display_;

    Cursor* master_ = nullptr;
    std::string masterField_;
    std::string detailField_;
    std::vector<Cursor*> details_;
};

}  // namespace olva::records
