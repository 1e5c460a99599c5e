#include "records/knowledgebase.h"

#include <algorithm>

namespace olva::records {
namespace {

bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return (x >= 'A' && x <= 'Z' ? x - 'A' + 'a' : x) ==
                      (y >= 'A' && y <= 'Z' ? y - 'A' + 'a' : y);
           });
}

}  // namespace

KnowledgeBase::KnowledgeBase(store::Database& db) : db_(db), columns_(db.Columns("OVMTDB")) {
    if (columns_.empty()) throw store::DatabaseError("数据表不存在: OVMTDB", 0, db.Path());
    if (!Column("MKEY")) throw store::MissingFieldError("数据表 OVMTDB 没有字段 MKEY", 0, db.Path());
}

std::optional<std::string> KnowledgeBase::Column(std::string_view field) const {
    for (const std::string& c : columns_) {
        if (SameName(c, field)) return c;
    }
    return std::nullopt;
}

bool KnowledgeBase::Find(int mkey) {
    store::Statement s(db_, "SELECT * FROM OVMTDB WHERE MKEY = ?1 ORDER BY rowid LIMIT 1");
    s.Bind(1, mkey);
    if (!s.Step()) return false;
    std::map<std::string, store::Value, std::less<>> row;
    for (int i = 0; i < s.ColumnCount(); ++i) row[s.ColumnName(i)] = s.Column(i);
    row_ = std::move(row);
    return true;
}

std::string KnowledgeBase::Text(std::string_view field) const {
    const std::optional<std::string> column = Column(field);
    if (!column) throw store::MissingFieldError("数据表 OVMTDB 没有字段 " + std::string(field));
    if (!row_) return {};
    const auto it = row_->find(*column);
    return it == row_->end() ? std::string() : DecodeKnowledgeText(it->second.AsText());
}

std::string KnowledgeBase::Picture() const {
    const std::optional<std::string> column = Column(kKnowledgePictureField);
    if (!row_ || !column) return {};
    const auto it = row_->find(*column);
    return it == row_->end() || it->second.IsNull() ? std::string() : it->second.bytes;
}

std::vector<int> KnowledgeBase::Keys() {
    std::vector<int> keys;
    store::Statement s(db_, "SELECT MKEY FROM OVMTDB WHERE MKEY IS NOT NULL ORDER BY MKEY");
    while (s.Step()) keys.push_back(static_cast<int>(s.ColumnInteger(0)));
    return keys;
}

}  // namespace olva::records
