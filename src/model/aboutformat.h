#pragma once
// Formatting of the about box and of the fading windows, kept free of any window toolkit.

#include <cstdint>
#include <string>

namespace olva {

// The measurement counter as the about box shows it: "[ " + the number with thousands
// separators, no decimals, right-aligned in at least eight characters + " ]".
// `thousandsSeparator` is the system's separator as UTF-8 (it may be several bytes or
// empty); the width counts characters, not bytes.
std::string FormatMeasurementCounter(std::int64_t counter, const std::string& thousandsSeparator);

// Opacity 0 (invisible) ... 255 (opaque) of a window fading out over `durationMs`:
// round((duration - elapsed) / duration * 255), never outside 0 ... 255.
int FadeOpacity(std::int64_t elapsedMs, int durationMs);

}  // namespace olva
