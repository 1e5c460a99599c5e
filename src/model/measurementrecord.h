#pragma once
// One measurement as the program holds it while it is measured, analysed, shown, saved
// or compared, and the subject data read beside it. Field names follow the stored
// fields (CustNo, MeDate, MeVota, ME1 ... ME24, STD, MEMO1, MEMO2, MKEY).

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/pointindex.h"

namespace olva {

// Measuring potential of a record, stored as the flag MeVota (true = high).
enum class PotentialMode { kStandard, kHigh };

PotentialMode PotentialModeOf(bool meVota);
// "高电位(扩大)" or "标准电位(正常)".
std::string_view PotentialModeText(PotentialMode mode);

struct MeasurementRecord {
    std::string CustNo;   // empty until saved under a subject
    double MeDate = 0;    // date-time, days since 30 December 1899
    bool MeVota = false;  // true = high potential
    // Point values in µA, ME[p - 1] is field MEp; 0 = not measured.
    std::array<double, kPointCount> ME{};
    // Quality scores 0 ... 100 in point order, stored in STD.
    std::array<double, kPointCount> Quality{};
    std::string MEMO1;      // symptoms and treatment notes
    std::string MEMO2;      // carried along, never shown
    std::int64_t MKEY = 0;  // key of the stored row, 0 before the first save
};

// The subject fields the analysis and the displays read beside a record.
struct SubjectData {
    std::string CustNo;
    std::string Name;
    bool Sex = true;    // true = male ("男  性"), false = female ("女  性")
    double DBirth = 0;  // date-time; 0 or less = not given
    std::string Tel;
};

// "男  性" or "女  性".
std::string_view SexText(bool male);

// All 24 values greater than 0.
bool IsComplete(const MeasurementRecord& record);

// STD text: each score "%3.1f" padded on the left with blanks to five characters, in
// point order (120 characters). Scores are clamped to 0 ... 100 (the stored range) so a
// piece never outgrows its five characters.
std::string EncodeQuality(const std::array<double, kPointCount>& scores);
// Reads the five characters of each piece, trimmed; a piece that is not a number, or
// missing because the text is short, gives 0.
std::array<double, kPointCount> DecodeQuality(std::string_view std);

// Ages in years ((date - DBirth) / 365), none when DBirth is 0 or less.
std::optional<double> AgeAtMeasurement(const MeasurementRecord& record, const SubjectData& subject);
std::optional<double> PresentAge(const SubjectData& subject, double now);
// Age as shown: "%3.1f", empty when there is none.
std::string FormatAge(std::optional<double> years);

// "%.1f" written with a decimal point whatever the locale.
std::string FixedOneDecimal(double value);

}  // namespace olva
