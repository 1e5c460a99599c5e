#pragma once
// Colours and texts of the core handed to Qt.

#include <QColor>
#include <QString>
#include <string>
#include <string_view>

#include "charts/colour.h"

namespace olva {

inline QColor ToQColor(Rgb c) { return QColor(c.r, c.g, c.b); }
inline QString QStr(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
inline std::string StdStr(const QString& text) { return text.toStdString(); }

}  // namespace olva
