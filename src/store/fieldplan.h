#pragma once
// Which fields of a table are copied between two databases, and how each value travels.

#include <string>
#include <vector>

namespace olva::store {

enum class Kind { kCopy, kFlag, kDateOnly, kWholeSecond };

struct FieldPlan {
    std::string name;
    Kind kind = Kind::kCopy;
};

// Required fields must exist; an optional run is copied in order while the source has
// its fields and stops at the first one missing.
struct FieldRun {
    std::vector<FieldPlan> fields;
    bool optional = false;
};

// stem1 … stemN, copied as they are.
inline std::vector<FieldPlan> Numbered(const char* stem, int count) {
    std::vector<FieldPlan> out;
    for (int i = 1; i <= count; ++i) out.push_back({stem + std::to_string(i), Kind::kCopy});
    return out;
}

}  // namespace olva::store
