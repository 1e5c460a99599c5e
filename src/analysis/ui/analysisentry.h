#pragma once
// How the measuring window opens the analysis window.

#include "analysis/ui/analysiscontext.h"

class QWidget;

namespace olva {

// Opens the analysis window modally for the current measurement and returns when it is
// closed. The caller hides itself meanwhile and shows itself again afterwards. Returns
// false, without opening, when the current measurement is not complete (a value of 0):
// there is nothing to analyse.
bool OpenAnalysisWindow(QWidget* parent, AnalysisContext& context);

}  // namespace olva
