#pragma once
// Date-time values shown the system's way (short date, long time), and the reverse for
// a typed date.

#include <QDate>
#include <QLocale>
#include <QString>
#include <optional>
#include <string>
#include <string_view>

#include "records/displayfields.h"

namespace olva {

QDate ToQDate(double dateTime);
double FromQDate(const QDate& date);

// The locale dates and times are shown in: the system's, except where the system has
// none (the C locale), which would give English month names in a Chinese interface; there
// the Chinese (China) formats stand in.
QLocale DisplayLocale();
// A date in the short date format of the display locale.
QString ShortDateText(double dateTime);
// The long time format of the display locale without its zone mark (a time of day has
// no zone), and a time of day written in it.
QString LongTimeFormat();
QString LongTimeText(double dateTime);

// Short date and long time of the display locale.
records::DateTimeFormat SystemDateTimeFormat();

// A typed date in the system's short date format (or yyyy-MM-dd); nothing when it is no
// date.
std::optional<double> ParseShortDate(std::string_view text);

// The program's UTF-8 text as a QString and back.
inline QString Q(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}
inline std::string S(const QString& text) { return text.toStdString(); }

}  // namespace olva
