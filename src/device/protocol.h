#pragma once
// The instrument's text protocol as pure functions: framing of output reports, trimming of
// replies, reading numbers out of replies, and the fixed command texts. No I/O here.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace olva {

inline constexpr std::string_view kReplyRefused = "Z0000";
inline constexpr std::string_view kReplyProbeFault = "Z0001";

// Output report of `reportLength` bytes (report ID included): byte 0 is report ID 0, then the
// command's characters, then spaces; a command longer than reportLength - 1 is cut.
std::vector<uint8_t> BuildReport(std::string_view command, size_t reportLength);

// The reply text of an input report's data bytes: every byte of value 0x20 or less is
// trimmed from both ends (spaces and the zero padding).
std::string TrimReply(const uint8_t* data, size_t length);
std::string TrimReply(std::string_view text);

// A non-empty text of hexadecimal digits (either case, at most 8) as a number.
std::optional<uint32_t> ParseHex(std::string_view text);

// Characters 3 ... 5 (1-based) of a reply, trimmed, read as hexadecimal; 0 when they are
// not a number. "D0FA0" gives 4000, "Z0001" gives 1.
unsigned ReadingFromReply(std::string_view reply);

// Characters 4 ... 5 (1-based) of a register-read reply; shorter when the reply is.
std::string RegisterTextFromReply(std::string_view reply);

// Whether a reply can be the answer to a command. A register read ("R" rr "00") must answer
// with two hexadecimal digits in characters 4 ... 5 and must not be another command's
// answer (one that starts with another command letter, or names another register); replies
// to other commands are not examined here.
bool ReplyFitsCommand(std::string_view command, std::string_view reply);

// One byte as two upper-case hexadecimal digits: 5 -> "05".
std::string HexByte(unsigned value);

std::string ReadRegisterCommand(unsigned reg);                   // "R" rr "00"
std::string WriteRegisterCommand(unsigned reg, unsigned value);  // "W" rr vv
std::string GainTrimCommand(unsigned trim);                      // "G00" hh

// The commands of a tone kind 1 ... 13, in the order they are sent; none for other kinds.
std::vector<std::string_view> ToneCommands(int kind);

// Registers of the instrument.
inline constexpr unsigned kRegSerialFirst = 0x00;        // 00 ... 05
inline constexpr unsigned kRegCounterHigh = 0x06;        // 06, 07, 08: 24-bit, 06 most significant
inline constexpr unsigned kRegFullScaleHigh = 0x09;      // 09, 0A: high-potential full scale
inline constexpr unsigned kRegFullScaleStandard = 0x0B;  // 0B, 0C: standard-potential
inline constexpr unsigned kRegTrimFirst = 0x0D;          // 0D ... 10: calibration trims
inline constexpr unsigned kRegisterCount = 0x11;

}  // namespace olva
