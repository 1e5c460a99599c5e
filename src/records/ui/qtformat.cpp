#include "records/ui/qtformat.h"

#include <QLocale>
#include <QTime>

#include "model/datetime.h"

namespace olva::records {

QDate ToQDate(double dateTime) {
    CalendarDateTime c = DecodeDateTime(dateTime);
    return QDate(c.year, c.month, c.day);
}

double FromQDate(const QDate& date) {
    return EncodeDate(date.year(), date.month(), date.day());
}

DateTimeFormat SystemDateTimeFormat() {
    return {[](double v) { return S(QLocale::system().toString(ToQDate(v), QLocale::ShortFormat)); },
            [](double v) {
                CalendarDateTime c = DecodeDateTime(v);
                // A time of day has no zone: the long format's zone mark is left out.
                QString format = QLocale::system().timeFormat(QLocale::LongFormat);
                format.remove(QLatin1Char('t'));
                return S(QLocale::system().toString(QTime(c.hour, c.minute, c.second),
                                                    format.trimmed()));
            }};
}

std::optional<double> ParseShortDate(std::string_view text) {
    QString t = QString::fromUtf8(text.data(), static_cast<int>(text.size())).trimmed();
    QDate d = QLocale::system().toDate(t, QLocale::ShortFormat);
    if (!d.isValid()) d = QDate::fromString(t, Qt::ISODate);
    if (!d.isValid() || d.year() < 1 || d.year() > 9999) return std::nullopt;
    return FromQDate(d);
}

}  // namespace olva::records
