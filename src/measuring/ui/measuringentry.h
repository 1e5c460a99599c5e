#pragma once
// How the program opens the measuring, calibration and locator windows over its shared
// parts.

#include "measuring/ui/measuringwindow.h"
#include "widgets/programparts.h"

class QWidget;

namespace olva::measuring {

// The measuring window's context over the program's parts, on the current measurement and
// subject. The windows it opens (save, records, manual entry, analysis, comparison) are
// the caller's to add; without them their buttons stay disabled.
MeasuringWindowContext MeasuringWindowContextFor(const ProgramParts& parts);

// "DCS 数位校准" and "穴道定位", modal.
void OpenCalibration(QWidget* parent, const ProgramParts& parts);
void OpenLocator(QWidget* parent, const ProgramParts& parts);

}  // namespace olva::measuring
