#pragma once
// Text order as users of GBK systems expect it: strings compare by their GBK bytes, which
// puts the GB2312 characters of level one in pinyin order. Characters without a GBK form
// sort after all GBK text, by code point.

#include <string_view>

struct sqlite3;

namespace olva::store {

// <0, 0, >0 like memcmp, on the GBK bytes of two UTF-8 texts.
int CompareGbk(std::string_view a, std::string_view b);

// Registers the collation "GBK" on a connection.
void RegisterGbkCollation(sqlite3* db);

}  // namespace olva::store
