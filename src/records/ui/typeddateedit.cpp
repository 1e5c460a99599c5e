#include "records/ui/typeddateedit.h"

#include <QKeyEvent>
#include <QLineEdit>

#include "model/datetime.h"
#include "widgets/qtformat.h"

namespace olva::records {

std::optional<QDate> ParseDisplayDate(const QString& text) {
    const std::string typed = text.toStdString();
    const std::string format = DisplayLocale().dateFormat(QLocale::ShortFormat).toStdString();
    auto parsed = ParseTypedDate(typed, format, QDate::currentDate().year());
    if (!parsed) parsed = ParseIsoDateTime(text.trimmed().toStdString());
    if (!parsed) return std::nullopt;
    return QDate(parsed->year, parsed->month, parsed->day);
}

TypedDateEdit::TypedDateEdit(QWidget* parent) : QDateEdit(parent) {
    setCalendarPopup(true);
    setDisplayFormat(DisplayLocale().dateFormat(QLocale::ShortFormat));
    // The date edit follows the cursor from section to section and, on each change of
    // section, reads the text back: a date half typed is not a date yet, so it put the old
    // one back in the middle of the typing. The typed text is read when it is used instead.
    disconnect(lineEdit(), SIGNAL(cursorPositionChanged(int, int)), this, nullptr);
}

void TypedDateEdit::keyPressEvent(QKeyEvent* event) {
    const QString text = event->text();
    const bool typing = !text.isEmpty() && text.at(0).isPrint() &&
                        !(event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier));
    if (typing) {
        // Into the text as typed: no jump to the next section on a separator, no section
        // selected after a digit.
        QAbstractSpinBox::keyPressEvent(event);
        return;
    }
    QDateEdit::keyPressEvent(event);
}

QString TypedDateEdit::Text() const { return lineEdit()->text(); }

std::optional<QDate> TypedDateEdit::TypedDate() const { return ParseDisplayDate(Text()); }

QValidator::State TypedDateEdit::validate(QString& input, int& /*pos*/) const {
    if (ParseDisplayDate(input)) return QValidator::Acceptable;
    // Digits and separators may still become a date while typing goes on.
    for (QChar c : input) {
        if (!c.isDigit() && c != '/' && c != '-' && c != '.' && c != ' ') {
            return QValidator::Invalid;
        }
    }
    return QValidator::Intermediate;
}

QDateTime TypedDateEdit::dateTimeFromText(const QString& text) const {
    const std::optional<QDate> d = ParseDisplayDate(text);
    return QDateTime(d ? *d : date(), QTime(0, 0));
}

void TypedDateEdit::fixup(QString& /*input*/) const {
    // The text stays as typed: an impossible date is refused when it is saved, not
    // silently turned into another day.
}

}  // namespace olva::records
