#include "store/gbkcollation.h"

#include <iconv.h>
#include <sqlite3.h>

#include <array>
#include <cstdint>
#include <mutex>

namespace olva::store {
namespace {

// GBK code of every code point of the basic plane: 0 means "no GBK form"; single bytes
// are stored as they are, double bytes as lead * 256 + trail.
using GbkTable = std::array<std::uint16_t, 0x10000>;

const GbkTable& Table() {
    static GbkTable table{};
    static std::once_flag once;
    std::call_once(once, [] {
        for (std::uint32_t cp = 0; cp < 0x80; ++cp) table[cp] = static_cast<std::uint16_t>(cp);
        iconv_t cd = iconv_open("GBK", "UTF-8");
        if (cd == reinterpret_cast<iconv_t>(-1)) return;
        for (std::uint32_t cp = 0x80; cp < 0x10000; ++cp) {
            if (cp >= 0xD800 && cp < 0xE000) continue;
            char in[3];
            size_t inLen;
            if (cp < 0x800) {
                in[0] = static_cast<char>(0xC0 | (cp >> 6));
                in[1] = static_cast<char>(0x80 | (cp & 0x3F));
                inLen = 2;
            } else {
                in[0] = static_cast<char>(0xE0 | (cp >> 12));
                in[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
                in[2] = static_cast<char>(0x80 | (cp & 0x3F));
                inLen = 3;
            }
            unsigned char out[4];
            char* inPtr = in;
            char* outPtr = reinterpret_cast<char*>(out);
            size_t outLen = sizeof out;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            if (iconv(cd, &inPtr, &inLen, &outPtr, &outLen) == static_cast<size_t>(-1)) continue;
            size_t n = sizeof out - outLen;
            if (n == 1) {
                table[cp] = out[0];
            } else if (n == 2) {
                table[cp] = static_cast<std::uint16_t>(out[0] << 8 | out[1]);
            }
        }
        iconv_close(cd);
    });
    return table;
}

// Decodes one UTF-8 character; a malformed byte reads as itself (U+DC00 + byte) so that
// every input still has a total order.
std::uint32_t NextCodePoint(std::string_view s, size_t& i) {
    auto b = static_cast<unsigned char>(s[i]);
    int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
    if (extra == 0) {
        ++i;
        return b;
    }
    if (extra < 0 || i + extra >= s.size()) {
        ++i;
        return 0xDC00 + b;
    }
    std::uint32_t cp = b & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        auto c = static_cast<unsigned char>(s[i + k]);
        if ((c & 0xC0) != 0x80) {
            ++i;
            return 0xDC00 + b;
        }
        cp = cp << 6 | (c & 0x3F);
    }
    i += extra + 1;
    return cp;
}

// The bytes a character sorts by: its GBK bytes, or 0xFF and the code point for
// characters GBK lacks (0xFF is never a GBK lead byte, so these come after all GBK text).
int SortBytes(std::uint32_t cp, unsigned char* out) {
    std::uint16_t code = cp < 0x10000 ? Table()[cp] : 0;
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

std::string Utf8ToGbk(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        std::uint32_t cp = NextCodePoint(utf8, i);
        std::uint16_t code = cp < 0x10000 ? Table()[cp] : 0;
        if (code == 0 && cp != 0) {
            out.push_back('?');
        } else if (code < 0x100) {
            out.push_back(static_cast<char>(code));
        } else {
            out.push_back(static_cast<char>(code >> 8));
            out.push_back(static_cast<char>(code & 0xFF));
        }
    }
    return out;
}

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
    Table();
    sqlite3_create_collation_v2(db, "GBK", SQLITE_UTF8, nullptr, CollateGbk, nullptr);
}

}  // namespace olva::store
