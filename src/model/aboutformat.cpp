#include "model/aboutformat.h"

#include <cmath>

namespace olva {
namespace {

// Number of characters in a UTF-8 text (continuation bytes do not start a character).
std::size_t Utf8Length(const std::string& text) {
    std::size_t n = 0;
    for (unsigned char c : text) {
        if ((c & 0xC0) != 0x80) ++n;
    }
    return n;
}

}  // namespace

std::string FormatMeasurementCounter(std::int64_t counter, const std::string& thousandsSeparator) {
    const bool negative = counter < 0;
    // Work on the magnitude as unsigned so the smallest 64-bit value does not overflow.
    std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(counter)
                                       : static_cast<std::uint64_t>(counter);
    std::string digits = std::to_string(magnitude);
    std::string grouped = negative ? "-" : "";
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += thousandsSeparator;
        grouped += digits[i];
    }
    const std::size_t width = Utf8Length(grouped);
    std::string text = "[ ";
    if (width < 8) text.append(8 - width, ' ');
    text += grouped;
    text += " ]";
    return text;
}

int FadeOpacity(std::int64_t elapsedMs, int durationMs) {
    if (durationMs <= 0 || elapsedMs >= durationMs) return 0;
    if (elapsedMs <= 0) return 255;
    const double opacity = (durationMs - elapsedMs) * 255.0 / durationMs;
    return static_cast<int>(std::lround(opacity));
}

}  // namespace olva
