#include "model/measurementrecord.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace olva {

namespace {

constexpr std::size_t kQualityPiece = 5;

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\0')) {
        s.remove_suffix(1);
    }
    return s;
}

// A plain decimal number filling the whole piece, else 0. strtod would also take
// "inf", "nan" and hex, which no stored score is.
double PieceValue(std::string_view piece) {
    piece = Trim(piece);
    if (piece.empty()) return 0;
    std::size_t i = 0;
    if (piece[i] == '+' || piece[i] == '-') ++i;
    bool digits = false;
    bool dot = false;
    for (; i < piece.size(); ++i) {
        const char c = piece[i];
        if (c >= '0' && c <= '9') {
            digits = true;
        } else if (c == '.' && !dot) {
            dot = true;
        } else {
            return 0;
        }
    }
    if (!digits) return 0;
    if (piece.front() == '+') piece.remove_prefix(1);
    double value = 0;
    std::from_chars(piece.data(), piece.data() + piece.size(), value);
    return value;
}

}  // namespace

// Locale-independent "%.1f": the program may run under a locale with a decimal comma.
std::string FixedOneDecimal(double value) {
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 1);
    return std::string(buf, res.ptr);
}

PotentialMode PotentialModeOf(bool meVota) {
    return meVota ? PotentialMode::kHigh : PotentialMode::kStandard;
}

std::string_view PotentialModeText(PotentialMode mode) {
    return mode == PotentialMode::kHigh ? "高电位(扩大)" : "标准电位(正常)";
}

std::string_view SexText(bool male) { return male ? "男  性" : "女  性"; }

bool IsComplete(const MeasurementRecord& record) {
    return std::all_of(record.ME.begin(), record.ME.end(), [](double v) { return v > 0; });
}

std::string EncodeQuality(const std::array<double, kPointCount>& scores) {
    std::string out;
    out.reserve(kPointCount * kQualityPiece);
    for (double s : scores) {
        if (!(s >= 0)) s = 0;  // also catches NaN
        if (s > 100) s = 100;
        const std::string piece = FixedOneDecimal(s);
        out.append(kQualityPiece - piece.size(), ' ');
        out += piece;
    }
    return out;
}

std::array<double, kPointCount> DecodeQuality(std::string_view std) {
    std::array<double, kPointCount> scores{};
    for (std::size_t i = 0; i < kPointCount; ++i) {
        const std::size_t start = i * kQualityPiece;
        if (start >= std.size()) break;
        scores[i] = PieceValue(std.substr(start, kQualityPiece));
    }
    return scores;
}

std::optional<double> AgeAtMeasurement(const MeasurementRecord& record,
                                       const SubjectData& subject) {
    if (!(subject.DBirth > 0)) return std::nullopt;
    return (record.MeDate - subject.DBirth) / 365.0;
}

std::optional<double> PresentAge(const SubjectData& subject, double now) {
    if (!(subject.DBirth > 0)) return std::nullopt;
    return (now - subject.DBirth) / 365.0;
}

std::string FormatAge(std::optional<double> years) {
    if (!years) return {};
    return FixedOneDecimal(*years);
}

}  // namespace olva
