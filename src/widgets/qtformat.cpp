#include "widgets/qtformat.h"

#include <QLocale>
#include <QTime>

#include "model/datetime.h"

namespace olva {

QDate ToQDate(double dateTime) {
    CalendarDateTime c = DecodeDateTime(dateTime);
    return QDate(c.year, c.month, c.day);
}

double FromQDate(const QDate& date) {
    return EncodeDate(date.year(), date.month(), date.day());
}

QLocale DisplayLocale() {
    // Chosen once: list cells ask for it at every repaint.
    static const QLocale locale = [] {
        QLocale system = QLocale::system();
        return system.language() == QLocale::C ? QLocale(QLocale::Chinese, QLocale::China)
                                               : system;
    }();
    return locale;
}

QString ShortDateText(double dateTime) {
    return DisplayLocale().toString(ToQDate(dateTime), QLocale::ShortFormat);
}

QString LongTimeFormat() {
    static const QString format = [] {
        QString f = DisplayLocale().timeFormat(QLocale::LongFormat);
        f.remove(QLatin1Char('t'));
        return f.trimmed();
    }();
    return format;
}

QString LongTimeText(double dateTime) {
    CalendarDateTime c = DecodeDateTime(dateTime);
    return DisplayLocale().toString(QTime(c.hour, c.minute, c.second), LongTimeFormat());
}

records::DateTimeFormat SystemDateTimeFormat() {
    return {[](double v) { return S(ShortDateText(v)); },
            [](double v) { return S(LongTimeText(v)); }};
}

std::optional<double> ParseShortDate(std::string_view text) {
    QString t = QString::fromUtf8(text.data(), static_cast<int>(text.size())).trimmed();
    QDate d = DisplayLocale().toDate(t, QLocale::ShortFormat);
    if (!d.isValid()) d = QDate::fromString(t, Qt::ISODate);
    if (!d.isValid() || d.year() < 1 || d.year() > 9999) return std::nullopt;
    return FromQDate(d);
}

}  // namespace olva
