#include "report/tableknowledgetexts.h"

#include "records/database.h"

namespace olva {

std::string TableKnowledgeTexts::Text(int key, std::string_view field) {
    try {
        table_.Find(key);
        return table_.Text(field);
    } catch (const records::DatabaseError&) {
        return {};
    }
}

}  // namespace olva
