#include "analysis/ui/analysisentry.h"

#include "analysis/ui/analysiswindow.h"
#include "model/datetime.h"

namespace olva {

double AnalysisContext::Now() const { return now ? now() : NowDateTime(); }

bool OpenAnalysisWindow(QWidget* parent, AnalysisContext& context) {
    if (!IsComplete(context.record)) return false;
    AnalysisWindow window(context, parent);
    window.exec();
    return true;
}

}  // namespace olva
