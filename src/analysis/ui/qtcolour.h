#pragma once
// Colours and texts of the core handed to Qt (texts through the widgets' converter).

#include <QColor>

#include "charts/colour.h"
#include "widgets/qtformat.h"

namespace olva {

inline QColor ToQColor(Rgb c) { return QColor(c.r, c.g, c.b); }

}  // namespace olva
