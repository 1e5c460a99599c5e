#include "records/cursor.h"

#include <algorithm>
#include <unordered_set>

#include "records/schema.h"

namespace olva::records {
namespace {

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
               return lower(x) == lower(y);
           });
}

std::string Trimmed(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return std::string(s);
}

// The value as a LIKE pattern that matches texts beginning with it: the wildcard
// characters of the value stand for themselves.
std::string PrefixPattern(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '%' || c == '_' || c == '\\') out.push_back('\\');
        out.push_back(c);
    }
    out.push_back('%');
    return out;
}

std::vector<OrderTerm> ParseOrder(Database& db, std::string_view order) {
    std::vector<OrderTerm> terms;
    std::string text = Trimmed(order);
    if (text.empty()) return terms;
    if (text.find(' ') == std::string::npos && text.find(',') == std::string::npos) {
        std::vector<std::string> indexColumns = db.IndexColumns(text);
        if (!indexColumns.empty()) {
            for (auto& c : indexColumns) terms.push_back({c, false});
            return terms;
        }
    }
    size_t start = 0;
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        std::string part =
            Trimmed(text.substr(start, comma == std::string::npos ? std::string::npos
                                                                   : comma - start));
        if (!part.empty()) {
            OrderTerm term;
            size_t space = part.find(' ');
            term.field = part.substr(0, space);
            if (space != std::string::npos) {
                std::string dir = Trimmed(part.substr(space + 1));
                if (EqualsIgnoringCase(dir, "DESC")) {
                    term.descending = true;
                } else if (!EqualsIgnoringCase(dir, "ASC")) {
                    throw DatabaseError("无效的排序: " + part);
                }
            }
            terms.push_back(term);
        }
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return terms;
}

}  // namespace

Cursor::Cursor(Database& db, std::string table, std::optional<EqualityFilter> filter,
               std::vector<OrderTerm> order)
    : db_(db), table_(std::move(table)), filter_(std::move(filter)), order_(std::move(order)) {
    columns_ = db_.Columns(table_);
    if (columns_.empty()) throw DatabaseError("数据表不存在: " + table_);
    for (const auto& term : order_) RequireColumn(term.field);
    if (filter_) RequireColumn(filter_->field);
    Requery();
}

Cursor Cursor::OpenTable(Database& db, std::string table, std::string_view order) {
    return Cursor(db, std::move(table), std::nullopt, ParseOrder(db, order));
}

Cursor::~Cursor() {
    Unlink();
    for (Cursor* d : details_) d->master_ = nullptr;
}

int Cursor::ColumnIndex(std::string_view field) const {
    for (size_t i = 0; i < columns_.size(); ++i) {
        if (EqualsIgnoringCase(columns_[i], field)) return static_cast<int>(i);
    }
    return -1;
}

int Cursor::RequireColumn(std::string_view field) const {
    int index = ColumnIndex(field);
    if (index < 0) {
        throw MissingFieldError("数据表 " + table_ + " 没有字段 " + std::string(field));
    }
    return index;
}

void Cursor::LoadKeys() {
    std::string sql = "SELECT rowid FROM " + QuoteIdentifier(table_);
    whereSql_.clear();
    if (filter_) whereSql_ = " WHERE " + QuoteIdentifier(filter_->field) + " = ?1";
    sql += whereSql_ + " ORDER BY ";
    for (const auto& term : order_) {
        sql += QuoteIdentifier(term.field) + " COLLATE GBK" + (term.descending ? " DESC" : "") +
               ", ";
    }
    sql += "rowid";
    Statement s(db_, sql);
    if (filter_) s.Bind(1, filter_->value);
    keys_.clear();
    while (s.Step()) keys_.push_back(s.ColumnInteger(0));
}

void Cursor::Requery() {
    PostIfEditing();
    LoadKeys();
    position_ = 0;
    Moved();
}

void Cursor::Fetch() {
    row_.assign(columns_.size(), Value::Null());
    if (!AtEnd()) {
        Statement s(db_, "SELECT * FROM " + QuoteIdentifier(table_) + " WHERE rowid = ?1");
        s.Bind(1, keys_[position_]);
        if (s.Step()) {
            int n = std::min<int>(s.ColumnCount(), static_cast<int>(columns_.size()));
            for (int i = 0; i < n; ++i) row_[i] = s.Column(i);
        }
    }
    display_.clear();
    if (displayHook_ && displayEnabled_ && !AtEnd()) displayHook_(*this, display_);
}

void Cursor::Moved() {
    Fetch();
    for (Cursor* d : details_) d->MasterMoved();
}

void Cursor::PostIfEditing() {
    if (state_ != State::kBrowse) Post();
}

void Cursor::First() {
    PostIfEditing();
    position_ = 0;
    Moved();
}

void Cursor::Next() {
    PostIfEditing();
    if (!AtEnd()) ++position_;
    Moved();
}

void Cursor::Prior() {
    PostIfEditing();
    if (position_ > 0) --position_;
    Moved();
}

void Cursor::MoveTo(int recNo) {
    PostIfEditing();
    position_ = recNo < 1 ? 0 : std::min<std::size_t>(recNo - 1, keys_.size());
    Moved();
}

Bookmark Cursor::GetBookmark() const {
    if (AtEnd()) return {};
    return {keys_[position_], true};
}

bool Cursor::GotoBookmark(const Bookmark& bookmark) {
    if (!bookmark.valid) return false;
    auto it = std::find(keys_.begin(), keys_.end(), bookmark.rowKey);
    if (it == keys_.end()) return false;
    PostIfEditing();
    position_ = static_cast<std::size_t>(it - keys_.begin());
    Moved();
    return true;
}

bool Cursor::Locate(std::string_view field, const Value& value, LocateMode mode) {
    std::string column = QuoteIdentifier(columns_[RequireColumn(field)]);
    if (value.IsNull()) return false;
    PostIfEditing();
    std::string sql = "SELECT rowid FROM " + QuoteIdentifier(table_) +
                      (whereSql_.empty() ? " WHERE " : whereSql_ + " AND ");
    Value bound = value;
    bool isText = value.type == Value::Type::kText;
    if (mode == LocateMode::kPrefix) {
        sql += column + " LIKE ?2 ESCAPE '\\'";
        bound = Value::Text(PrefixPattern(value.AsText()));
    } else {
        sql += column + (isText ? " = ?2 COLLATE NOCASE" : " = ?2");
    }
    Statement s(db_, sql);
    if (filter_) s.Bind(1, filter_->value);
    s.Bind(2, bound);
    std::unordered_set<std::int64_t> matches;
    while (s.Step()) matches.insert(s.ColumnInteger(0));
    if (matches.empty()) return false;
    for (std::size_t i = 0; i < keys_.size(); ++i) {
        if (matches.count(keys_[i])) {
            position_ = i;
            Moved();
            return true;
        }
    }
    return false;
}

void Cursor::Append() {
    PostIfEditing();
    state_ = State::kInsert;
    buffer_.assign(columns_.size(), Value::Null());
    changed_.assign(columns_.size(), false);
    display_.clear();
}

void Cursor::Edit() {
    if (state_ != State::kBrowse) return;
    if (AtEnd()) throw DatabaseError("没有当前记录可修改: " + table_);
    state_ = State::kEdit;
    buffer_ = row_;
    changed_.assign(columns_.size(), false);
}

void Cursor::Post() {
    if (state_ == State::kBrowse) return;
    std::vector<int> changed;
    for (size_t i = 0; i < changed_.size(); ++i) {
        if (changed_[i]) changed.push_back(static_cast<int>(i));
    }
    std::string t = QuoteIdentifier(table_);
    if (state_ == State::kInsert) {
        std::string sql;
        if (changed.empty()) {
            sql = "INSERT INTO " + t + " DEFAULT VALUES";
        } else {
            std::string names, params;
            for (size_t k = 0; k < changed.size(); ++k) {
                if (k) {
                    names += ", ";
                    params += ", ";
                }
                names += QuoteIdentifier(columns_[changed[k]]);
                params += "?" + std::to_string(k + 1);
            }
            sql = "INSERT INTO " + t + " (" + names + ") VALUES (" + params + ")";
        }
        Statement s(db_, sql);
        for (size_t k = 0; k < changed.size(); ++k) {
            s.Bind(static_cast<int>(k + 1), buffer_[changed[k]]);
        }
        s.Step();
        keys_.push_back(db_.LastInsertRowId());
        position_ = keys_.size() - 1;
    } else if (!changed.empty()) {
        std::string sql = "UPDATE " + t + " SET ";
        for (size_t k = 0; k < changed.size(); ++k) {
            if (k) sql += ", ";
            sql += QuoteIdentifier(columns_[changed[k]]) + " = ?" + std::to_string(k + 1);
        }
        sql += " WHERE rowid = ?" + std::to_string(changed.size() + 1);
        Statement s(db_, sql);
        for (size_t k = 0; k < changed.size(); ++k) {
            s.Bind(static_cast<int>(k + 1), buffer_[changed[k]]);
        }
        s.Bind(static_cast<int>(changed.size() + 1), keys_[position_]);
        s.Step();
    }
    state_ = State::kBrowse;
    buffer_.clear();
    changed_.clear();
    Moved();
}

void Cursor::Cancel() {
    if (state_ == State::kBrowse) return;
    state_ = State::kBrowse;
    buffer_.clear();
    changed_.clear();
    Fetch();
}

void Cursor::Delete() {
    if (state_ == State::kInsert) {
        Cancel();
        return;
    }
    if (state_ == State::kEdit) Cancel();
    if (AtEnd()) return;
    Statement s(db_, "DELETE FROM " + QuoteIdentifier(table_) + " WHERE rowid = ?1");
    s.Bind(1, keys_[position_]);
    s.Step();
    keys_.erase(keys_.begin() + static_cast<std::ptrdiff_t>(position_));
    Moved();
}

Value Cursor::Get(std::string_view field) const {
    int index = RequireColumn(field);
    if (state_ != State::kBrowse) return buffer_[index];
    return row_[index];
}

void Cursor::Set(std::string_view field, const Value& value) {
    int index = RequireColumn(field);
    if (state_ == State::kBrowse) {
        throw DatabaseError("记录不在编辑状态: " + table_ + "." + std::string(field));
    }
    if (value.type == Value::Type::kText) {
        if (const FieldDef* def = FindFieldDef(table_, field)) {
            if (auto refusal = CheckFieldSize(*def, value.bytes)) throw FieldSizeError(*refusal);
        }
    }
    buffer_[index] = value;
    changed_[index] = true;
}

void Cursor::SetDisplayHook(DisplayHook hook) {
    displayHook_ = std::move(hook);
    Fetch();
}

void Cursor::SetDisplayEnabled(bool enabled) {
    displayEnabled_ = enabled;
    if (state_ == State::kBrowse) Fetch();
}

std::string Cursor::Display(std::string_view name) const {
    for (const auto& [key, value] : display_) {
        if (EqualsIgnoringCase(key, name)) return value;
    }
    return {};
}

void Cursor::LinkToMaster(Cursor& master, std::string masterField, std::string detailField) {
    Unlink();
    master.RequireColumn(masterField);
    RequireColumn(detailField);
    master_ = &master;
    masterField_ = std::move(masterField);
    detailField_ = std::move(detailField);
    master.details_.push_back(this);
    MasterMoved();
}

void Cursor::Unlink() {
    if (!master_) return;
    auto& list = master_->details_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    master_ = nullptr;
}

void Cursor::MasterMoved() {
    Value key = master_->AtEnd() ? Value::Null() : master_->Get(masterField_);
    filter_ = EqualityFilter{detailField_, key};
    Requery();
}

}  // namespace olva::records
