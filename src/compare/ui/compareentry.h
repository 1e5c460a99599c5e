#pragma once
// How the program opens the comparison windows over its shared parts.

#include "compare/ui/comparecontext.h"
#include "widgets/programparts.h"

class QWidget;

namespace olva::compare {

// The comparisons over the records context, with the coefficients and organisation lines
// in force.
CompareContext CompareContextFor(const ProgramParts& parts, records::RecordsContext& records);

// "多笔资料比对" with the records kept for it between openings, and the two-record
// comparison.
void OpenMultiCompare(QWidget* parent, const ProgramParts& parts, records::RecordsContext& records);
void OpenCompareTwo(QWidget* parent, const ProgramParts& parts, records::RecordsContext& records);

}  // namespace olva::compare
