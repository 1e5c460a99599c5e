#include "settings/textcodec.h"

#include <iconv.h>

#include <cerrno>
#include <cstddef>

namespace olva {
namespace {

constexpr const char* kReplacementUtf8 = "\xEF\xBF\xBD";

// Length of the UTF-8 sequence a lead byte starts; 1 for a stray byte so that a
// damaged sequence is skipped one byte at a time.
std::size_t Utf8SequenceLength(unsigned char lead) {
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    if (lead >= 0xE0) return lead <= 0xEF ? 3 : 1;
    if (lead >= 0xC2) return 2;
    return 1;
}

// Converts with iconv; on a sequence the target cannot hold (or a damaged source)
// appends replacement and skips what skip() says.
template <typename SkipFn>
std::string Convert(const char* to, const char* from, std::string_view input,
                    std::string_view replacement, SkipFn skip) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::string(input);
    std::string out;
    out.reserve(input.size() * 2);
    char buffer[1024];
    char* in = const_cast<char*>(input.data());
    std::size_t inLeft = input.size();
    while (inLeft > 0) {
        char* outPtr = buffer;
        std::size_t outLeft = sizeof buffer;
        const std::size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
        if (rc != static_cast<std::size_t>(-1)) break;
        if (errno == E2BIG) continue;
        // EILSEQ or EINVAL (a cut sequence at the end): replace and move on.
        std::size_t n = skip(reinterpret_cast<const unsigned char*>(in), inLeft);
        if (n == 0 || n > inLeft) n = 1;
        in += n;
        inLeft -= n;
        out.append(replacement);
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    iconv_close(cd);
    return out;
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

std::string Utf8ToGbk(std::string_view utf8) {
    return Convert("CP936", "UTF-8", utf8, "?",
                   [](const unsigned char* at, std::size_t) { return Utf8SequenceLength(*at); });
}

std::string GbkToUtf8(std::string_view gbk) {
    return Convert("UTF-8", "CP936", gbk, kReplacementUtf8,
                   [](const unsigned char*, std::size_t) { return std::size_t{1}; });
}

std::string DecodeGbkOrUtf8(std::string_view line) {
    if (IsValidUtf8(line)) return std::string(line);
    return GbkToUtf8(line);
}

}  // namespace olva
