#pragma once
// A date picker that reads a typed date the way it was typed: the display format's order
// of year, month and day, with or without leading zeros. The plain date edit types digit by
// digit into fixed sections and so turned "1970/03/15" into another day; it also put the
// old date back while a new one was half typed over a selection, which turned "1980/05/17"
// typed over "2026/12/13" into "2026/12/980/05/17". Here typing edits the text as a line
// edit does; the arrow keys and the calendar still step and pick whole dates.
//
// Tab leaves the field, as in every other field (the date edit used it to walk its sections,
// so that "19750420", Tab and a telephone number became one long text). A date typed in any
// common form (1975/4/20, 1975-04-20, 19750420, 1975年4月20日, full-width digits) is read as
// typed and shown in the display format when the field is left; a text that is no date is
// left as typed, marked, for the window to refuse when it is saved, and never quietly put
// back to the date before.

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

    // True while the text left in the field is no date (shown in red).
    bool MarkedInvalid() const { return markedInvalid_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void focusOutEvent(QFocusEvent* event) override;
    QValidator::State validate(QString& input, int& pos) const override;
    QDateTime dateTimeFromText(const QString& text) const override;
    void fixup(QString& input) const override;

private:
    void SetMarkedInvalid(bool invalid);

    bool markedInvalid_ = false;
};

// A typed date in the display locale's short date format (or yyyy-MM-dd).
std::optional<QDate> ParseDisplayDate(const QString& text);

}  // namespace olva::records
