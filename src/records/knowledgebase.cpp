#include "records/knowledgebase.h"

namespace olva::records {

KnowledgeBase::KnowledgeBase(Database& db)
    : db_(db), cursor_(db, "OVMTDB", std::nullopt, {{"MKEY", false}}) {}

bool KnowledgeBase::Find(int mkey) {
    if (!cursor_.Locate("MKEY", Value::Integer(mkey), LocateMode::kExactIgnoreCase)) return false;
    found_ = true;
    return true;
}

std::string KnowledgeBase::Text(std::string_view field) const {
    if (!found_ || cursor_.AtEnd()) return {};
    return DecodeKnowledgeText(cursor_.Text(field));
}

std::string KnowledgeBase::Picture() const {
    if (!found_ || cursor_.AtEnd() || !cursor_.HasField(kKnowledgePictureField)) return {};
    return cursor_.Get(kKnowledgePictureField).bytes;
}

std::vector<int> KnowledgeBase::Keys() {
    std::vector<int> keys;
    Statement s(db_, "SELECT MKEY FROM OVMTDB WHERE MKEY IS NOT NULL ORDER BY MKEY");
    while (s.Step()) keys.push_back(static_cast<int>(s.ColumnInteger(0)));
    return keys;
}

}  // namespace olva::records
