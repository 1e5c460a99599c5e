#include "device/protocol.h"

#include <algorithm>
#include <array>

namespace olva {
namespace {

bool IsPadding(unsigned char byte) { return byte <= 0x20; }

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::string_view Substring(std::string_view text, size_t first1Based, size_t count) {
    if (text.size() < first1Based) return {};
    return text.substr(first1Based - 1, count);
}

}  // namespace

std::vector<uint8_t> BuildReport(std::string_view command, size_t reportLength) {
    std::vector<uint8_t> report(reportLength, 0x20);
    if (reportLength == 0) return report;
    report[0] = 0;
    size_t n = std::min(command.size(), reportLength - 1);
    for (size_t i = 0; i < n; ++i) report[i + 1] = static_cast<uint8_t>(command[i]);
    return report;
}

std::string TrimReply(std::string_view text) {
    size_t first = 0;
    size_t last = text.size();
    while (first < last && IsPadding(static_cast<unsigned char>(text[first]))) ++first;
    while (last > first && IsPadding(static_cast<unsigned char>(text[last - 1]))) --last;
    return std::string(text.substr(first, last - first));
}

std::string TrimReply(const uint8_t* data, size_t length) {
    if (data == nullptr || length == 0) return {};
    return TrimReply(std::string_view(reinterpret_cast<const char*>(data), length));
}

std::optional<uint32_t> ParseHex(std::string_view text) {
    if (text.empty() || text.size() > 8) return std::nullopt;
    uint32_t value = 0;
    for (char c : text) {
        int digit = HexDigit(c);
        if (digit < 0) return std::nullopt;
        value = value * 16 + static_cast<uint32_t>(digit);
    }
    return value;
}

unsigned ReadingFromReply(std::string_view reply) {
    std::string digits = TrimReply(Substring(reply, 3, 3));
    return ParseHex(digits).value_or(0);
}

std::string RegisterTextFromReply(std::string_view reply) {
    return std::string(Substring(reply, 4, 2));
}

bool ReplyFitsCommand(std::string_view command, std::string_view reply) {
    if (command.size() != 5 || command[0] != 'R') return true;
    if (reply.size() != 5) return false;
    if (reply == kReplyRefused) return true;
    if (HexDigit(reply[3]) < 0 || HexDigit(reply[4]) < 0) return false;
    // The answer of another command (its echo, a reading, a probe fault, another register's
    // read) is a late reply to an earlier exchange.
    static constexpr std::string_view kOtherLetters = "ABCDFGHIKLNSWXZ";
    if (kOtherLetters.find(reply[0]) != std::string_view::npos) return false;
    if (reply[0] == 'R' && reply.substr(1, 2) != command.substr(1, 2)) return false;
    return true;
}

std::string HexByte(unsigned value) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    value &= 0xFF;
    return std::string{kDigits[value >> 4], kDigits[value & 0xF]};
}

std::string ReadRegisterCommand(unsigned reg) { return "R" + HexByte(reg) + "00"; }

std::string WriteRegisterCommand(unsigned reg, unsigned value) {
    return "W" + HexByte(reg) + HexByte(value);
}

std::string GainTrimCommand(unsigned trim) { return "G00" + HexByte(trim); }

std::vector<std::string_view> ToneCommands(int kind) {
    struct Tone {
        std::string_view first;
        std::string_view second;
    };
    static constexpr std::array<Tone, 13> kTones = {{
        {"S8863", {}},
        {"S885E", "S8862"},
        {"S5662", "S8960"},
        {"SB660", {}},
        {"S6862", {}},
        {"S6864", "S4F62"},
        {"SD05D", {}},
        {"SA060", {}},
        {"SD05D", {}},
        {"SAB5D", {}},
        {"S905D", {}},
        {"S685D", {}},
        {"SC040", {}},
    }};
    if (kind < 1 || kind > static_cast<int>(kTones.size())) return {};
    const Tone& tone = kTones[static_cast<size_t>(kind - 1)];
    if (tone.second.empty()) return {tone.first};
    return {tone.first, tone.second};
}

}  // namespace olva
