#include "compare/ui/compareentry.h"

#include "compare/ui/comparetwowindow.h"
#include "compare/ui/multicomparewindow.h"

namespace olva::compare {

CompareContext CompareContextFor(const ProgramParts& parts, records::RecordsContext& records) {
    return {
        .records = records,
        .coefficients = parts.meridians.Coefficients(),
        .organisationLine1 = parts.settings.user.reportHeader.userLine1,
        .organisationLine2 = parts.settings.user.reportHeader.userLine2,
    };
}

void OpenMultiCompare(QWidget* parent, const ProgramParts& parts,
                      records::RecordsContext& records) {
    CompareContext context = CompareContextFor(parts, records);
    OpenMultiCompareWindow(parent, context, parts.state.compareSelection);
}

void OpenCompareTwo(QWidget* parent, const ProgramParts& parts, records::RecordsContext& records) {
    CompareContext context = CompareContextFor(parts, records);
    OpenCompareTwoWindow(parent, context);
}

}  // namespace olva::compare
