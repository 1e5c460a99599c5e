#pragma once
// How the measuring window opens the analysis window, and how the program opens the
// analysis library's windows over its shared parts.

#include "analysis/ui/analysiscontext.h"
#include "widgets/programparts.h"

class QWidget;

namespace olva {

// Opens the analysis window modally for the current measurement and returns when it is
// closed. The caller hides itself meanwhile and shows itself again afterwards. Returns
// false, without opening, when the current measurement is not complete (a value of 0):
// there is nothing to analyse.
bool OpenAnalysisWindow(QWidget* parent, AnalysisContext& context);

// The analysis window's context over the program's parts and the main database `db`, for
// the current measurement with the settings, meridian model, knowledge base and maker's
// programmes in force. The history and the report header question are the caller's to add.
AnalysisContext AnalysisContextFor(const ProgramParts& parts, store::Database& db);

// "经络解说": the meridian explanation browser over the knowledge base; nothing opens
// without one.
void OpenExplanation(QWidget* parent, const ProgramParts& parts);

}  // namespace olva
