#include "compare/compareselection.h"

#include <array>

#include "model/datetime.h"

namespace olva::compare {

namespace {

// The date and time as the default date-and-time text writes them, to the second.
std::string DateTimeKey(double MeDate) { return FormatIsoDateTime(DecodeDateTime(MeDate)); }

}  // namespace

double MeanOf(const PointValues& values) {
    double sum = 0;
    for (double v : values) sum += v;
    return sum / static_cast<double>(values.size());
}

CompareEntry MakeCompareEntry(const std::string& number, const std::string& name,
                              const MeasurementRecord& record,
                              const CoefficientTable& coefficients) {
    CompareEntry e;
    e.number = number;
    e.name = name;
    e.MeDate = record.MeDate;
    e.potential = PotentialModeOf(record.MeVota);
    e.compensated = Compensate(record.ME, coefficients);
    e.average = MeanOf(e.compensated);
    return e;
}

const SlotStyle& SlotStyleOf(int slot) {
    static const std::array<SlotStyle, kMaxCompareEntries> styles{{
        {colours::kBlack, PenStyle::kDotted, colours::kRed, colours::kRed},
        {colours::kBlue, PenStyle::kDashed, colours::kYellow, colours::kYellow},
        {colours::kMaroon, PenStyle::kDashDotDot, colours::kWhite, colours::kBlue},
        {Rgb{0, 128, 128}, PenStyle::kDotted, Rgb{0, 255, 255}, Rgb{0, 255, 255}},
        {Rgb{128, 0, 128}, PenStyle::kDashed, colours::kGrey, colours::kGrey},
        {colours::kNavy, PenStyle::kDashDotDot, colours::kLime, colours::kLime},
    }};
    if (slot < 1) slot = 1;
    if (slot > kMaxCompareEntries) slot = kMaxCompareEntries;
    return styles[static_cast<std::size_t>(slot - 1)];
}

PhysiologicalBounds BoundsOf(double average) {
    const double a = (average - 10) * 0.0084375 + 0.6625;
    return {average + 21 * a, average + 11.5 * a, average - 10.5 * a, average - 20 * a};
}

bool CompareSelection::Holds(const std::string& number, double MeDate) const {
    const std::string key = number + DateTimeKey(MeDate);
    for (const CompareEntry& e : entries_)
        if (e.number + DateTimeKey(e.MeDate) == key) return true;
    return false;
}

AddOutcome CompareSelection::Add(CompareEntry entry) {
    if (Count() >= kMaxCompareEntries) return AddOutcome::kFull;
    if (Holds(entry.number, entry.MeDate)) return AddOutcome::kAlreadyChosen;
    entries_.push_back(std::move(entry));
    return AddOutcome::kAdded;
}

bool CompareSelection::Remove(int slot) {
    if (slot < 1 || slot > Count()) return false;
    entries_.erase(entries_.begin() + (slot - 1));
    // The moved entries keep their values; their average is the mean of those values.
    for (CompareEntry& e : entries_) e.average = MeanOf(e.compensated);
    return true;
}

}  // namespace olva::compare
