#include "report/tableknowledgetexts.h"

#include "store/database.h"

namespace olva {

std::string TableKnowledgeTexts::Text(int key, std::string_view field) {
    try {
        table_.Find(key);
        return table_.Text(field);
    } catch (const store::DatabaseError&) {
        return {};
    }
}

}  // namespace olva
