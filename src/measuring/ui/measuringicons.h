#pragma once
// The toolbar pictures of the measuring window, drawn by this project.

#include <QIcon>

namespace olva::measuring {

enum class ToolIcon { kMeasure, kStop, kStart, kAnalysis, kSave, kRead, kClear, kEntry, kCompare, kExit };

QIcon MakeToolIcon(ToolIcon icon);

}  // namespace olva::measuring
