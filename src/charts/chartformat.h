#pragma once
// Number texts of the charts ("%5.1f", "%3d" ...), always with a decimal point whatever
// the locale of the program.

#include <string>

namespace olva {

// Like "%<width>.<precision>f".
std::string FormatFixed(double value, int width, int precision);
// Like "%<width>d".
std::string FormatInt(long value, int width);

}  // namespace olva
