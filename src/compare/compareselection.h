#pragma once
// The records chosen for the multiple comparison: at most six entries in slots 1 ... 6,
// empty at program start and kept for the whole run. Each slot draws in a fixed style.

#include <string>
#include <vector>

#include "charts/chartcanvas.h"
#include "model/measurementrecord.h"
#include "model/meridianmodel.h"

namespace olva::compare {

inline constexpr int kMaxCompareEntries = 6;

struct CompareEntry {
    std::string number;  // CustNo
    std::string name;
    double MeDate = 0;
    PotentialMode potential = PotentialMode::kStandard;
    PointValues compensated{};  // point order
    double average = 0;         // mean of the compensated values
};

// Entry of a stored measurement: its values compensated with the table in force.
CompareEntry MakeCompareEntry(const std::string& number, const std::string& name,
                              const MeasurementRecord& record,
                              const CoefficientTable& coefficients);

double MeanOf(const PointValues& values);

struct SlotStyle {
    Rgb line;
    PenStyle style;
    Rgb screenFill;
    Rgb paperFill;
};
// Slot 1 ... 6.
const SlotStyle& SlotStyleOf(int slot);

// The bounds of an entry with average A, with a = (A - 10) * 0.0084375 + 0.6625.
struct PhysiologicalBounds {
    double upperWarning = 0;    // A + 21a
    double upperAttention = 0;  // A + 11.5a
    double lowerAttention = 0;  // A - 10.5a
    double lowerWarning = 0;    // A - 20a
};
PhysiologicalBounds BoundsOf(double average);

enum class AddOutcome { kAdded, kFull, kAlreadyChosen };

inline constexpr char kSelectionFullMessage[] =
    "您已选取了超过 6 个比对数据,请先删除不需比对的数据后,再行选取!";
inline constexpr char kAlreadyChosenMessage[] = "这笔数据已经选取! 请勿重复加载要比对的数据!!";

class CompareSelection {
public:
    int Count() const { return static_cast<int>(entries_.size()); }
    bool Empty() const { return entries_.empty(); }
    // Slot 1 ... Count().
    const CompareEntry& At(int slot) const { return entries_[static_cast<std::size_t>(slot - 1)]; }
    const std::vector<CompareEntry>& Entries() const { return entries_; }

    // True when an entry holds the measurement of that subject taken at that time (to the
    // second, as the date-and-time text shows it).
    bool Holds(const std::string& number, double MeDate) const;
    // Refuses a seventh entry and a measurement already chosen; the selection is then
    // unchanged.
    AddOutcome Add(CompareEntry entry);
    // Removes slot 1 ... Count(); later entries move up one slot. False when there is no
    // such slot.
    bool Remove(int slot);

private:
    std::vector<CompareEntry> entries_;
};

}  // namespace olva::compare
