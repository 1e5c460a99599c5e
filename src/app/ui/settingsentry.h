#pragma once
// How the program opens the settings window over its shared parts.

#include "widgets/programparts.h"

class QWidget;

namespace olva {

// "基本资料设定"; the meridian model is read again afterwards.
void OpenSettings(QWidget* parent, const ProgramParts& parts);

// While the report header is unset, asks once in the run whether to fill it in now and on
// yes opens the settings window on its fields.
void AskForReportHeader(QWidget* parent, const ProgramParts& parts);

}  // namespace olva
