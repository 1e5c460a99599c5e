#pragma once
// Conversions between the program's UTF-8 text and the GBK text of files that other
// programs read and write.

#include <string>
#include <string_view>

namespace olva {

bool IsValidUtf8(std::string_view text);

// Characters GBK cannot hold become '?'.
std::string Utf8ToGbk(std::string_view utf8);

// Byte sequences that are not GBK become U+FFFD.
std::string GbkToUtf8(std::string_view gbk);

// A line from a file that may be UTF-8 or GBK: UTF-8 when it is valid UTF-8.
std::string DecodeGbkOrUtf8(std::string_view line);

}  // namespace olva
