#include "model/textcodec.h"

#include <iconv.h>

#include <array>
#include <mutex>

namespace olva {
namespace {

// Length of the UTF-8 sequence a lead byte starts; 1 for a stray byte.
std::size_t Utf8SequenceLength(unsigned char lead) {
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    if (lead >= 0xE0) return lead <= 0xEF ? 3 : 1;
    if (lead >= 0xC2) return 2;
    return 1;
}

void AppendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// The two tables: GBK code of every code point of the basic plane, and code point of
// every GBK code; 0 means none.
struct GbkTables {
    std::array<std::uint16_t, 0x10000> toGbk{};
    std::array<std::uint16_t, 0x10000> fromGbk{};
};

// Converts one character with the open converter; the number of bytes written to `out`,
// 0 when the target has no form for it.
std::size_t ConvertOne(iconv_t cd, std::string_view in, unsigned char* out, std::size_t outSize) {
    char* inPtr = const_cast<char*>(in.data());
    std::size_t inLeft = in.size();
    char* outPtr = reinterpret_cast<char*>(out);
    std::size_t outLeft = outSize;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1)) return 0;
    if (inLeft != 0) return 0;
    return outSize - outLeft;
}

const GbkTables& Tables() {
    static GbkTables tables;
    static std::once_flag once;
    std::call_once(once, [] {
        for (std::uint16_t c = 0; c < 0x80; ++c) {
            tables.toGbk[c] = c;
            tables.fromGbk[c] = c;
        }
        iconv_t encode = iconv_open("CP936", "UTF-8");
        if (encode != reinterpret_cast<iconv_t>(-1)) {
            for (std::uint32_t cp = 0x80; cp < 0x10000; ++cp) {
                if (cp >= 0xD800 && cp < 0xE000) continue;
                std::string in;
                AppendUtf8(in, cp);
                unsigned char out[4];
                const std::size_t n = ConvertOne(encode, in, out, sizeof out);
                if (n == 1) tables.toGbk[cp] = out[0];
                if (n == 2) tables.toGbk[cp] = static_cast<std::uint16_t>(out[0] << 8 | out[1]);
            }
            iconv_close(encode);
        }
        iconv_t decode = iconv_open("UTF-8", "CP936");
        if (decode != reinterpret_cast<iconv_t>(-1)) {
            auto decodeCode = [&](std::uint16_t code, std::string_view bytes) {
                unsigned char out[4];
                const std::size_t n = ConvertOne(decode, bytes, out, sizeof out);
                std::size_t i = 0;
                const std::string_view text(reinterpret_cast<const char*>(out), n);
                if (n > 0 && n <= 3) {
                    const std::uint32_t cp = NextCodePoint(text, i);
                    if (i == n && cp < 0x10000)
                        tables.fromGbk[code] = static_cast<std::uint16_t>(cp);
                }
            };
            for (unsigned lead = 0x80; lead <= 0xFF; ++lead) {
                const char single[1] = {static_cast<char>(lead)};
                decodeCode(static_cast<std::uint16_t>(lead), std::string_view(single, 1));
                if (lead < 0x81 || lead > 0xFE) continue;
                for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
                    const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
                    decodeCode(static_cast<std::uint16_t>(lead << 8 | trail),
                               std::string_view(pair, 2));
                }
            }
            iconv_close(decode);
        }
    });
    return tables;
}

}  // namespace

bool IsValidUtf8(std::string_view text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    std::size_t i = 0;
    while (i < size) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        const std::size_t n = Utf8SequenceLength(c);
        if (n == 1 || i + n > size) return false;
        for (std::size_t k = 1; k < n; ++k) {
            if ((p[i + k] & 0xC0) != 0x80) return false;
        }
        // Overlong forms, surrogates and code points above U+10FFFF.
        if (c == 0xE0 && p[i + 1] < 0xA0) return false;
        if (c == 0xED && p[i + 1] > 0x9F) return false;
        if (c == 0xF0 && p[i + 1] < 0x90) return false;
        if (c == 0xF4 && p[i + 1] > 0x8F) return false;
        i += n;
    }
    return true;
}

std::uint32_t NextCodePoint(std::string_view s, std::size_t& i) {
    const auto b = static_cast<unsigned char>(s[i]);
    const int extra = b < 0x80         ? 0
                      : (b >> 5) == 6  ? 1
                      : (b >> 4) == 14 ? 2
                      : (b >> 3) == 30 ? 3
                                       : -1;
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
        const auto c = static_cast<unsigned char>(s[i + k]);
        if ((c & 0xC0) != 0x80) {
            ++i;
            return 0xDC00 + b;
        }
        cp = cp << 6 | (c & 0x3F);
    }
    i += extra + 1;
    return cp;
}

std::uint16_t GbkCode(std::uint32_t codePoint) {
    return codePoint < 0x10000 ? Tables().toGbk[codePoint] : 0;
}

std::string Utf8ToGbk(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const std::uint32_t cp = NextCodePoint(utf8, i);
        const std::uint16_t code = GbkCode(cp);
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

std::string GbkToUtf8(std::string_view gbk) {
    const GbkTables& tables = Tables();
    std::string out;
    out.reserve(gbk.size() * 3 / 2);
    for (std::size_t i = 0; i < gbk.size();) {
        const auto b = static_cast<unsigned char>(gbk[i]);
        std::uint16_t cp = 0;
        std::size_t used = 1;
        if (b < 0x80) {
            cp = b;
        } else if (i + 1 < gbk.size() && b >= 0x81 && b <= 0xFE &&
                   tables.fromGbk[b << 8 | static_cast<unsigned char>(gbk[i + 1])] != 0) {
            cp = tables.fromGbk[b << 8 | static_cast<unsigned char>(gbk[i + 1])];
            used = 2;
        } else {
            cp = tables.fromGbk[b];
        }
        if (b != 0 && cp == 0) {
            out.append("\xEF\xBF\xBD");
        } else {
            AppendUtf8(out, cp);
        }
        i += used;
    }
    return out;
}

std::string DecodeGbkOrUtf8(std::string_view line) {
    if (IsValidUtf8(line)) return std::string(line);
    return GbkToUtf8(line);
}

}  // namespace olva
