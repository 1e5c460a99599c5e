#pragma once
// A subject's course over visits: every complete stored measurement (all 24 values above
// 0), oldest first, each with the analysis the analysis window shows for it.

#include <optional>
#include <string_view>
#include <vector>

#include "analysis/energyindices.h"
#include "model/measurementrecord.h"
#include "model/meridianmodel.h"
#include "store/database.h"
#include "records/measurementstore.h"
#include "records/subjectrecord.h"

namespace olva::history {

struct HistoryVisit {
    MeasurementRecord record;
    EnergyIndices indices;
    // Its values were typed in: its quality scores were not measured with them.
    bool handEntered = false;
    bool High() const { return record.MeVota; }
};

// Whether a stored measurement's values were typed in by hand rather than measured with
// its quality scores: it has no scores (a measurement entered by hand), or the very scores
// of a measurement of the subject stored before it (kept when its values were typed over).
// `earlierScores` holds the STD texts of the subject's measurements with a lower MKEY.
bool QualityNotMeasured(const records::MeasurementRow& row,
                        const std::vector<const records::MeasurementRow*>& earlierScores);

struct SubjectHistory {
    records::SubjectRecord subject;
    std::vector<HistoryVisit> visits;  // oldest first
};

// The subject whose number equals `custNo` (blanks trimmed) ignoring ASCII case, as the
// subject editor finds numbers; none when there is no such subject.
std::optional<records::SubjectRecord> FindSubjectByNumber(store::Database& db,
                                                          std::string_view custNo);

// The complete measurements of the subject with that number, found by the same rule as its
// measurement list, oldest first (ties by MKEY), in one query.
std::vector<records::MeasurementRow> ListCompleteMeasurements(store::Database& db,
                                                              std::string_view custNo);

// The subject's complete measurements, each analysed with the subject's sex and birth date
// and the coefficient table in force.
SubjectHistory ReadSubjectHistory(store::Database& db, const records::SubjectRecord& subject,
                                  const CoefficientTable& coefficients);

// A figure followed over the visits.
enum class HistoryFigure {
    kAverage,
    kEci,
    kUpperLower,
    kLeftRight,
    kYinYang,
    kAutonomic,
};
inline constexpr int kHistoryFigureCount = 6;

struct FigureInfo {
    HistoryFigure figure;
    const char* name;  // as the history window labels it
    int decimals;      // decimals shown
};
const FigureInfo& InfoOf(HistoryFigure figure);

double FigureValue(const EnergyIndices& indices, HistoryFigure figure);
// The figure's graded level (-3 ... 3; autonomic 0 ... 3); E.C.I. has none and gives 0.
int FigureLevel(const EnergyIndices& indices, HistoryFigure figure);
bool FigureHasLevel(HistoryFigure figure);

}  // namespace olva::history
