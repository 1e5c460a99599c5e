#pragma once
// How the program opens the programme editor over its shared parts.

#include "widgets/programparts.h"

class QWidget;

namespace olva::programmes {

// "自订专家疗程": the user's own expert programmes in the main database; nothing opens
// without one.
void OpenProgrammes(QWidget* parent, const ProgramParts& parts);

}  // namespace olva::programmes
