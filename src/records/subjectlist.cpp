#include "records/subjectlist.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "model/datetime.h"
#include "records/gbkcollation.h"

namespace olva::records {
namespace {

using S = SubjectSearch;
const std::array<SubjectColumn, kSubjectColumnCount> kColumns = {{
    {"Index", "CustNo", S::kNone, 64, false},
    {"编号", "CustNo", S::kPrefix, 99, false},
    {"姓名", "Name", S::kPrefix, 171, false},
    {"性别", "Sex", S::kNone, 39, true},
    {"生日", "DBirth", S::kDate, 71, true},
    {"年龄", "DBirth", S::kNone, 42, true},
    {"最近测量时间", "PREMEA", S::kNone, 157, true},
    {"电话", "Tel", S::kPrefix, 214, false},
    {"地址", "Addr", S::kPrefix, 399, false},
    {"e-mail", "EMail", S::kPrefix, 396, false},
    {"移动电话", "Tel2", S::kPrefix, 204, false},
    {"传真", "Tel3", S::kPrefix, 204, false},
}};

}  // namespace

const SubjectColumn& SubjectColumnAt(int column) {
    if (column < 0 || column >= kSubjectColumnCount) column = 1;
    return kColumns[static_cast<std::size_t>(column)];
}

int SubjectSortState::Column() const {
    int c = std::abs(Value());
    return c >= 1 && c < kSubjectColumnCount ? c : 1;
}

void SubjectSortState::HeaderClicked(int column) {
    if (column <= 0 || column >= kSubjectColumnCount) column = 1;
    if (column == Column()) {
        value_ = -Value();
    } else {
        value_ = Descending() ? -column : column;
    }
}

SubjectList::SubjectList(Database& db, SubjectSortState& sort) : db_(db), sort_(sort) {}

namespace {

struct SortItem {
    std::int64_t key;
    std::string number;
    std::string text;
    double value;
    int rank;         // numeric columns: null, number, text, byte block (the engine's order)
    std::string gbk;  // text columns: the GBK bytes, when every character has one
    bool clean;
    SubjectRecord record;
};

bool TextLess(const SortItem& a, const SortItem& b) {
    // GBK bytes compare as the GBK order does; texts with characters outside GBK go the
    // long way.
    if (a.clean && b.clean) return a.gbk < b.gbk;
    return CompareGbk(a.text, b.text) < 0;
}

bool TextEqual(const SortItem& a, const SortItem& b) { return a.text == b.text; }

}  // namespace

void SubjectList::Open() {
    const int sortColumn = sort_.Column();
    const bool descending = sort_.Descending();
    const SubjectColumn& column = SubjectColumnAt(sortColumn);
    bool numeric = column.search == S::kDate || column.search == S::kNone;
    // The field name comes from the fixed column table, never from the user. The rows are
    // ordered here rather than by the engine: GBK order without a collation callback per
    // comparison is several times faster on large lists, and gives the same order.
    Statement s(db_, std::string("SELECT ") + kSubjectRecordFields + ", " +
                         QuoteIdentifier(column.sortField) + ", typeof(" +
                         QuoteIdentifier(column.sortField) + ") FROM OvCust");
    const int sortAt = kSubjectRecordFieldCount;
    std::vector<SortItem> items;
    while (s.Step()) {
        SortItem item{s.ColumnInteger(0), s.ColumnText(1), {}, 0.0, 0, {}, false,
                      SubjectRecordAt(s)};
        if (numeric) {
            std::string type = s.ColumnText(sortAt + 1);
            item.rank = type == "null" ? 0 : type == "text" ? 2 : type == "blob" ? 3 : 1;
            item.value = s.ColumnDouble(sortAt);
        } else {
            item.text = s.ColumnText(sortAt);
            item.gbk = Utf8ToGbk(item.text);
            item.clean = std::count(item.gbk.begin(), item.gbk.end(), '?') ==
                         std::count(item.text.begin(), item.text.end(), '?');
        }
        items.push_back(std::move(item));
    }
    // Rows of equal keys keep their stored order (row key ascending) in both directions.
    std::sort(items.begin(), items.end(), [numeric, descending](const SortItem& a,
                                                                const SortItem& b) {
        if (numeric) {
            if (a.rank != b.rank || a.value != b.value) {
                bool less = a.rank != b.rank ? a.rank < b.rank : a.value < b.value;
                return descending ? !less : less;
            }
        } else if (!TextEqual(a, b)) {
            return descending ? TextLess(b, a) : TextLess(a, b);
        }
        return a.key < b.key;
    });
    // Everything was read: only now does the list change.
    std::vector<Entry> entries;
    entries.reserve(items.size());
    for (auto& item : items) {
        entries.push_back({item.key, std::move(item.number), std::move(item.text), item.value,
                           std::move(item.record)});
    }
    entries_ = std::move(entries);
    sortColumn_ = sortColumn;
    descending_ = descending;
    current_ = entries_.empty() ? -1 : 0;
}

void SubjectList::ReloadRows() {
    Statement s(db_, std::string("SELECT ") + kSubjectRecordFields + " FROM OvCust");
    std::vector<SubjectRecord> rows;
    while (s.Step()) rows.push_back(SubjectRecordAt(s));
    std::sort(rows.begin(), rows.end(),
              [](const SubjectRecord& a, const SubjectRecord& b) { return a.rowKey < b.rowKey; });
    for (Entry& e : entries_) {
        auto it = std::lower_bound(
            rows.begin(), rows.end(), e.key,
            [](const SubjectRecord& r, std::int64_t key) { return r.rowKey < key; });
        if (it != rows.end() && it->rowKey == e.key) {
            e.record = std::move(*it);
            e.number = e.record.CustNo;
        }
    }
}

bool SubjectList::ReadRowsAgain() {
    try {
        ReloadRows();
    } catch (const DatabaseError&) {
        return false;
    }
    return true;
}

void SubjectList::SortOnHeader(int column) {
    std::string remembered = current_ >= 0 ? NumberAt(current_) : std::string();
    const int before = sort_.Value();
    sort_.HeaderClicked(column);
    try {
        Open();
    } catch (...) {
        sort_.Set(before);
        throw;
    }
    GotoNumberPrefix(remembered);
}

void SubjectList::SetCurrentRow(int row) {
    if (entries_.empty()) {
        current_ = -1;
        return;
    }
    if (row < 0) row = 0;
    if (row >= Count()) row = Count() - 1;
    current_ = row;
}

int SubjectList::FindNumber(std::string_view number) const {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (EqualsIgnoringAsciiCase(entries_[i].number, number)) return static_cast<int>(i);
    }
    return -1;
}

int SubjectList::FindNumberPrefix(std::string_view prefix) const {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (StartsWithIgnoringAsciiCase(entries_[i].number, prefix)) return static_cast<int>(i);
    }
    return -1;
}

int SubjectList::FindKey(std::int64_t key) const {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].key == key) return static_cast<int>(i);
    }
    return -1;
}

bool SubjectList::GotoNumber(std::string_view number) {
    int row = FindNumber(number);
    if (row >= 0) current_ = row;
    return row >= 0;
}

bool SubjectList::GotoNumberPrefix(std::string_view prefix) {
    int row = FindNumberPrefix(prefix);
    if (row >= 0) current_ = row;
    return row >= 0;
}

SearchOutcome SubjectList::Search(
    std::string_view text,
    const std::function<std::optional<double>(std::string_view)>& parseDate) {
    std::string wanted = TrimBlanks(text);
    SubjectSearch kind = SearchKind();
    if (kind == S::kNone) return SearchOutcome::kUnavailable;
    if (wanted.empty()) return SearchOutcome::kNotFound;
    int found = -1;
    if (kind == S::kDate) {
        std::optional<double> day = parseDate ? parseDate(wanted) : std::nullopt;
        if (!day) return SearchOutcome::kNotFound;
        for (std::size_t i = 0; i < entries_.size() && found < 0; ++i) {
            double birth = entries_[i].value;
            if (birth > 0 && DatePart(birth) == DatePart(*day)) found = static_cast<int>(i);
        }
    } else {
        for (std::size_t i = 0; i < entries_.size() && found < 0; ++i) {
            if (StartsWithIgnoringAsciiCase(entries_[i].text, wanted)) {
                found = static_cast<int>(i);
            }
        }
    }
    if (found < 0) return SearchOutcome::kNotFound;
    current_ = found;
    return SearchOutcome::kFound;
}

}  // namespace olva::records
