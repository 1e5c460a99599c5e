#pragma once
// The text pages' view of the knowledge table: the row with the key is found, then its
// field read, with the knowledge base's failure rule (a key without a row gives the texts
// of the row found before).

#include "analysis/knowledge.h"
#include "report/reportcontent.h"

namespace olva {

class TableKnowledgeTexts : public KnowledgeTexts {
public:
    explicit TableKnowledgeTexts(KnowledgeTable& table) : table_(table) {}
    // A database error while a report is printed leaves that text empty; the report goes on.
    std::string Text(int key, std::string_view field) override;

private:
    KnowledgeTable& table_;
};

}  // namespace olva
