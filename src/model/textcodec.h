#pragma once
// Conversions between the program's UTF-8 text and GBK, the text of files other programs
// read and write and the order users of GBK systems expect. The one converter: a table
// of the basic plane each way, made once from the system's GBK (code page 936) tables.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace olva {

bool IsValidUtf8(std::string_view text);

// The code point of the UTF-8 character at `i`, moving `i` past it; a byte that starts no
// well-formed character reads as itself (U+DC00 + byte) and moves `i` by one, so that
// every input still reads to its end.
std::uint32_t NextCodePoint(std::string_view utf8, std::size_t& i);

// The GBK code of a code point: single bytes as they are, double bytes as lead * 256 +
// trail; 0 when GBK has no form for it (U+0000 is 0 as well).
std::uint16_t GbkCode(std::uint32_t codePoint);

// Characters GBK cannot hold, and bytes that start no UTF-8 character, become '?'.
std::string Utf8ToGbk(std::string_view utf8);

// Byte sequences that are not GBK become U+FFFD, one byte at a time.
std::string GbkToUtf8(std::string_view gbk);

// A line from a file that may be UTF-8 or GBK: UTF-8 when it is valid UTF-8.
std::string DecodeGbkOrUtf8(std::string_view line);

}  // namespace olva
