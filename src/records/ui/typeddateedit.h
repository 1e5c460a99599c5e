#pragma once
// A date picker that reads a typed date the way it was typed: the display format's order
// of year, month and day, with or without leading zeros. The plain date edit types digit by
// digit into fixed sections and so turned "1970/03/15" into another day; it also put the
// old date back while a new one was half typed over a selection, which turned "1980/05/17"
// typed over "2026/12/13" into "2026/12/980/05/17". Here typing edits the text as a line
// edit does; the arrow keys and the calendar still step and pick whole dates.

#include <QDateEdit>
#include <optional>

namespace olva::records {

class TypedDateEdit : public QDateEdit {
    Q_OBJECT
public:
    explicit TypedDateEdit(QWidget* parent = nullptr);

    // The date the text now reads; nothing while it is no real date (e.g. "2001/02/30").
    std::optional<QDate> TypedDate() const;
    QString Text() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    QValidator::State validate(QString& input, int& pos) const override;
    QDateTime dateTimeFromText(const QString& text) const override;
    void fixup(QString& input) const override;
};

// A typed date in the display locale's short date format (or yyyy-MM-dd).
std::optional<QDate> ParseDisplayDate(const QString& text);

}  // namespace olva::records
