#include "records/subjectlist.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "model/datetime.h"
#include "model/textcodec.h"
#include "store/gbkcollation.h"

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

SubjectList::SubjectList(store::Database& db, SubjectSortState& sort) : db_(db), sort_(sort) {}

namespace {

// What a row is sorted by, kept together apart from the rows so that sorting reads little.
struct SortKey {
    std::int64_t key = 0;
    double value = 0;  // numeric columns
    int rank = 0;      // numeric columns: null, number, text, byte block (the engine's order)
    bool clean = false;
    std::string gbk;  // text columns: the GBK bytes, when every character has one
};

}  // namespace

void SubjectList::Open() {
    const int sortColumn = sort_.Column();
    const bool descending = sort_.Descending();
    const SubjectColumn& column = SubjectColumnAt(sortColumn);
    bool numeric = column.search == S::kDate || column.search == S::kNone;
    // The room for the rows is taken once: a practice's list is large, and every copy of it
    // costs more than the reading.
    store::Statement count(db_, "SELECT count(*) FROM OvCust");
    const std::size_t expected =
        count.Step() ? static_cast<std::size_t>(std::max<std::int64_t>(count.ColumnInteger(0), 0))
                     : 0;
    // The field name comes from the fixed column table, never from the user. The rows are
    // ordered here rather than by the engine: GBK order without a collation callback per
    // comparison is several times faster on large lists, and gives the same order.
    // The kind of value (null, number, text, byte block) is asked only where it orders, and
    // not of a server, whose number columns hold numbers or nothing.
    const bool askKind = numeric && !db_.IsServer();
    const std::string field = store::QuoteIdentifier(column.sortField);
    store::Statement s(db_, std::string("SELECT ") + kSubjectRecordFields + ", " + field + ", " +
                                (askKind ? "typeof(" + field + ")" : std::string("NULL")) +
                                " FROM OvCust");
    const int sortAt = kSubjectRecordFieldCount;
    std::vector<Entry> entries;
    std::vector<SortKey> keys;
    std::vector<SubjectRecord> records;
    entries.reserve(expected);
    keys.reserve(expected);
    records.reserve(expected);
    while (s.Step()) {
        SubjectRecord& record = records.emplace_back(SubjectRecordAt(s));
        Entry entry{record.rowKey, record.CustNo, {}, 0.0, records.size() - 1};
        SortKey key;
        key.key = entry.key;
        if (numeric) {
            if (askKind) {
                const std::string type = s.ColumnText(sortAt + 1);
                key.rank = type == "null" ? 0 : type == "text" ? 2 : type == "blob" ? 3 : 1;
            } else {
                key.rank = s.ColumnIsNull(sortAt) ? 0 : 1;
            }
            entry.value = key.value = s.ColumnDouble(sortAt);
        } else {
            entry.text = s.ColumnText(sortAt);
            key.gbk = Utf8ToGbk(entry.text);
            key.clean = std::count(key.gbk.begin(), key.gbk.end(), '?') ==
                        std::count(entry.text.begin(), entry.text.end(), '?');
        }
        entries.push_back(std::move(entry));
        keys.push_back(std::move(key));
    }
    // Rows of equal keys keep their stored order (row key ascending) in both directions.
    std::vector<std::uint32_t> order(entries.size());
    for (std::uint32_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::uint32_t i, std::uint32_t j) {
        const SortKey& a = keys[i];
        const SortKey& b = keys[j];
        if (numeric) {
            if (a.rank != b.rank || a.value != b.value) {
                bool less = a.rank != b.rank ? a.rank < b.rank : a.value < b.value;
                return descending ? !less : less;
            }
        } else if (a.clean && b.clean) {
            // GBK bytes compare as the GBK order does, and are equal only for equal texts.
            if (a.gbk != b.gbk) return descending ? b.gbk < a.gbk : a.gbk < b.gbk;
        } else if (entries[i].text != entries[j].text) {
            // Texts with characters outside GBK go the long way.
            const int c = store::CompareGbk(entries[i].text, entries[j].text);
            return descending ? c > 0 : c < 0;
        }
        return a.key < b.key;
    });
    keys = {};
    std::vector<Entry> sorted;
    sorted.reserve(entries.size());
    for (std::uint32_t i : order) sorted.push_back(std::move(entries[i]));
    // Everything was read: only now does the list change.
    entries_ = std::move(sorted);
    records_ = std::move(records);
    sortColumn_ = sortColumn;
    descending_ = descending;
    current_ = entries_.empty() ? -1 : 0;
}

void SubjectList::ReloadRows() {
    store::Statement s(db_, std::string("SELECT ") + kSubjectRecordFields + " FROM OvCust");
    std::vector<SubjectRecord> rows;
    while (s.Step()) rows.push_back(SubjectRecordAt(s));
    std::sort(rows.begin(), rows.end(),
              [](const SubjectRecord& a, const SubjectRecord& b) { return a.rowKey < b.rowKey; });
    for (Entry& e : entries_) {
        auto it = std::lower_bound(
            rows.begin(), rows.end(), e.key,
            [](const SubjectRecord& r, std::int64_t key) { return r.rowKey < key; });
        if (it != rows.end() && it->rowKey == e.key) {
            records_[e.record] = std::move(*it);
            e.number = records_[e.record].CustNo;
        }
    }
}

bool SubjectList::ReadRowsAgain() {
    try {
        ReloadRows();
    } catch (const store::DatabaseError&) {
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
