#pragma once
// The knowledge base "olvaCn.mdb", table OVMTDB, standing on one row at a time as the
// look-ups of the analysis expect: the row last found is held until another is found.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "analysis/knowledge.h"
#include "store/database.h"
#include "store/value.h"

namespace olva::records {

class KnowledgeBase : public KnowledgeTable {
public:
    // Opens the table; throws DatabaseError when the file lacks it.
    explicit KnowledgeBase(store::Database& db);

    bool Find(int mkey) override;
    // A field the table lacks throws MissingFieldError.
    std::string Text(std::string_view field) const override;
    // Empty when the row has no picture or the file has no picture field.
    std::string Picture() const override;

    // The keys of all rows in MKEY order.
    std::vector<int> Keys();

private:
    std::optional<std::string> Column(std::string_view field) const;

    store::Database& db_;
    std::vector<std::string> columns_;
    // The row found last: its stored fields, by column name.
    std::optional<std::map<std::string, store::Value, std::less<>>> row_;
};

}  // namespace olva::records
