#pragma once
// What the comparison windows work on: the records context (main database, current
// measurement and subject, the shared subject order, message window, tone, display
// order), the coefficient table in force and the two organisation lines of the settings.

#include <string>

#include "model/meridianmodel.h"
#include "records/recordscontext.h"

namespace olva::compare {

struct CompareContext {
    records::RecordsContext& records;
    CoefficientTable coefficients = BuiltInCoefficients();
    std::string organisationLine1;
    std::string organisationLine2;
};

}  // namespace olva::compare
