#include "store/gbkcollation.h"

#include <sqlite3.h>

#include <cstdint>

#include "model/textcodec.h"

namespace olva::store {
namespace {

// The bytes a character sorts by: its GBK bytes, or 0xFF and the code point for
// characters GBK lacks (0xFF is never a GBK lead byte, so these come after all GBK text).
int SortBytes(std::uint32_t cp, unsigned char* out) {
    const std::uint16_t code = GbkCode(cp);
    if (cp == 0 || code != 0) {
        if (code < 0x100) {
            out[0] = static_cast<unsigned char>(code);
            return 1;
        }
        out[0] = static_cast<unsigned char>(code >> 8);
        out[1] = static_cast<unsigned char>(code & 0xFF);
        return 2;
    }
    out[0] = 0xFF;
    out[1] = static_cast<unsigned char>(cp >> 16);
    out[2] = static_cast<unsigned char>(cp >> 8);
    out[3] = static_cast<unsigned char>(cp);
    return 4;
}

int CollateGbk(void*, int lenA, const void* a, int lenB, const void* b) {
    return CompareGbk(std::string_view(static_cast<const char*>(a), lenA),
                      std::string_view(static_cast<const char*>(b), lenB));
}

}  // namespace

int CompareGbk(std::string_view a, std::string_view b) {
    size_t i = 0, j = 0;
    unsigned char bufA[4], bufB[4];
    int lenA = 0, lenB = 0, posA = 0, posB = 0;
    for (;;) {
        if (posA == lenA) {
            if (i == a.size()) break;
            lenA = SortBytes(NextCodePoint(a, i), bufA);
            posA = 0;
        }
        if (posB == lenB) {
            if (j == b.size()) return 1;
            lenB = SortBytes(NextCodePoint(b, j), bufB);
            posB = 0;
        }
        if (bufA[posA] != bufB[posB]) return bufA[posA] < bufB[posB] ? -1 : 1;
        ++posA;
        ++posB;
    }
    // a is used up; b is longer unless it is used up too.
    return (posB == lenB && j == b.size()) ? 0 : -1;
}

void RegisterGbkCollation(sqlite3* db) {
    // The tables are made before the first comparison.
    GbkCode(0x4E00);
    sqlite3_create_collation_v2(db, "GBK", SQLITE_UTF8, nullptr, CollateGbk, nullptr);
}

}  // namespace olva::store
