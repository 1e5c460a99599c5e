/*
 * Turns stored values into text, numbers or flags. A text counts as a number only through
 * NumberOfText, which trims blanks and tabs, allows one leading plus sign and demands that
 * from_chars take the whole rest as a finite number.
 */
#include "store/value.h"

#include <charconv>
#include <cmath>

namespace olva::store {
namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

}  // namespace

std::optional<double> NumberOfText(std::string_view text) {
    text = Trim(text);
    // from_chars takes no leading '+', so one is stripped here, while "+-3" and "++3" stay
    // refused.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && (text.front() == '+' || text.front() == '-')) return std::nullopt;
    }
    if (text.empty()) return std::nullopt;
    double v = 0.0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // A partial parse fails too: "0x1A" stops after "0" and "12,5" after "12"; "inf" parses but is
    // not finite.
    if (ec != std::errc() || ptr != text.data() + text.size() || !std::isfinite(v)) {
        return std::nullopt;
    }
    return v;
}

std::string Value::AsText() const {
    switch (type) {
        case Type::kNull:
            return {};
        case Type::kInteger:
            return std::to_string(integer);
        case Type::kReal: {
            char buf[32];
            auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, real);
            return ec == std::errc() ? std::string(buf, ptr) : std::string();
        }
        case Type::kText:
        case Type::kBlob:
            return bytes;
    }
    return {};
}

double Value::AsDouble() const {
    switch (type) {
        case Type::kInteger:
            return static_cast<double>(integer);
        case Type::kReal:
            return real;
        case Type::kText:
            return NumberOfText(bytes).value_or(0.0);
        default:
            return 0.0;
    }
}

std::int64_t Value::AsInteger() const {
    if (type == Type::kInteger) return integer;
    double d = AsDouble();
    // Beyond about ±9.2e18 rounding could leave the int64 range, so such values read 0; inside it
    // "2.5" rounds away from zero to 3.
    if (!std::isfinite(d) || d >= 9.2e18 || d <= -9.2e18) return 0;
    return static_cast<std::int64_t>(std::llround(d));
}

}  // namespace olva::store
