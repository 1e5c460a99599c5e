/*
 * Formats chart numbers with std::to_chars, which always writes '.' as the decimal point whatever
 * the locale, then pads them on the left to the field width as printf does.
 */
#include "charts/chartformat.h"

#include <charconv>
#include <cmath>

namespace olva {

namespace {

std::string PadLeft(std::string text, int width) {
    // Text as wide as the field or wider is returned unchanged, never cut.
    if (static_cast<int>(text.size()) < width) text.insert(0, width - text.size(), ' ');
    return text;
}

}  // namespace

std::string FormatFixed(double value, int width, int precision) {
    if (!std::isfinite(value)) return PadLeft(std::isnan(value) ? "nan" : (value > 0 ? "inf" : "-inf"), width);
    char buffer[400];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed,
                                precision);
    std::string text(buffer, result.ptr);
    // For example, -0.04 at precision 1 gives "-0.0". Only '-', '0' and '.' remain, so the sign is
    // dropped.
    if (text.size() > 1 && text[0] == '-' && text.find_first_not_of("-0.") == std::string::npos)
        text.erase(0, 1);  // "-0.0" reads oddly on a chart
    return PadLeft(std::move(text), width);
}

std::string FormatInt(long value, int width) { return PadLeft(std::to_string(value), width); }

}  // namespace olva
