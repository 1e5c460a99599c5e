#pragma once
// Date-time values shown the system's way (short date, long time), and the reverse for
// a typed date.

#include <QDate>
#include <QString>
#include <optional>
#include <string>
#include <string_view>

#include "records/displayfields.h"

namespace olva::records {

QDate ToQDate(double dateTime);
double FromQDate(const QDate& date);

// Short date and long time of the system locale.
DateTimeFormat SystemDateTimeFormat();

// A typed date in the system's short date format (or yyyy-MM-dd); nothing when it is no
// date.
std::optional<double> ParseShortDate(std::string_view text);

inline QString Q(const std::string& text) { return QString::fromStdString(text); }
inline std::string S(const QString& text) { return text.toStdString(); }

}  // namespace olva::records
