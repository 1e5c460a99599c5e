#pragma once
// The knowledge base "olvaCn.mdb", table OVMTDB, read through a cursor that stands on one
// row at a time, as the look-ups of the analysis expect.

#include <vector>

#include "analysis/knowledge.h"
#include "records/cursor.h"
#include "records/database.h"

namespace olva::records {

class KnowledgeBase : public KnowledgeTable {
public:
    // Opens the table; throws DatabaseError when the file lacks it.
    explicit KnowledgeBase(Database& db);

    bool Find(int mkey) override;
    std::string Text(std::string_view field) const override;
    // Empty when the row has no picture or the file has no picture field.
    std::string Picture() const override;

    // The keys of all rows in MKEY order.
    std::vector<int> Keys();

private:
    Database& db_;
    Cursor cursor_;
    bool found_ = false;
};

}  // namespace olva::records
