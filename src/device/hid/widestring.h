#pragma once
// hidapi hands out device strings as wchar_t (UTF-32 on Linux and macOS, UTF-16 on Windows).

#include <string>

namespace olva {

std::string WideToUtf8(const wchar_t* text);

}  // namespace olva
