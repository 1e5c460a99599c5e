#include "records/ui/typeddateedit.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include "model/datetime.h"
#include "widgets/qtformat.h"

namespace olva::records {

std::optional<QDate> ParseDisplayDate(const QString& text) {
    // Full-width digits and separators, as a Chinese input method types them, read as the
    // plain ones.
    const std::string typed = text.normalized(QString::NormalizationForm_KC).toStdString();
    const std::string format = DisplayLocale().dateFormat(QLocale::ShortFormat).toStdString();
    auto parsed = ParseTypedDate(typed, format, QDate::currentDate().year());
    if (!parsed) parsed = ParseIsoDateTime(QString::fromStdString(typed).trimmed().toStdString());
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
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] { SetMarkedInvalid(false); });
}

bool TypedDateEdit::focusNextPrevChild(bool next) {
    // On to the next field, never to the next section of the date.
    return QWidget::focusNextPrevChild(next);
}

void TypedDateEdit::focusOutEvent(QFocusEvent* event) {
    const std::optional<QDate> typed = TypedDate();
    if (typed) {
        // Read as typed, and shown so in the display format.
        SetMarkedInvalid(false);
        setDate(*typed);
        QDateEdit::focusOutEvent(event);
        return;
    }
    // The date edit would put the last date back; the text stays as typed instead, marked,
    // and saving refuses it with a message.
    SetMarkedInvalid(true);
    QCoreApplication::sendEvent(lineEdit(), event);
    QWidget::focusOutEvent(event);
}

void TypedDateEdit::SetMarkedInvalid(bool invalid) {
    if (invalid == markedInvalid_) return;
    markedInvalid_ = invalid;
    QPalette p = lineEdit()->palette();
    p.setColor(QPalette::Text, invalid ? QColor(200, 0, 0) : palette().color(QPalette::Text));
    lineEdit()->setPalette(p);
    lineEdit()->setToolTip(invalid ? QStringLiteral("不是正确的日期") : QString());
}

void TypedDateEdit::keyPressEvent(QKeyEvent* event) {
    const QString text = event->text();
    const bool typing = !text.isEmpty() && text.at(0).isPrint() &&
                        !(event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier));
    if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) {
        event->ignore();  // leaving the field is the window's move
        return;
    }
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
    for (QChar c : input.normalized(QString::NormalizationForm_KC)) {
        if (!c.isDigit() && c != '/' && c != '-' && c != '.' && c != ' ' && c != QChar(0x5E74) &&
            c != QChar(0x6708) && c != QChar(0x65E5)) {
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
