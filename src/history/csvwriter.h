#pragma once
// Comma-separated text as spreadsheet programs read it: UTF-8 with a byte-order mark,
// rows ended by CR LF, a field quoted when it holds a comma, a quote, a CR or an LF (quotes
// inside doubled). A text field that a spreadsheet would run as a formula (beginning with
// =, +, -, @, a tab or a CR) is written with a leading apostrophe, so that a subject number
// or a note such as "=HYPERLINK(...)" opens as the text it is; numbers are written as
// numbers.

#include <ostream>
#include <string>
#include <string_view>

namespace olva::history {

class CsvWriter {
public:
    // Writes the byte-order mark at once.
    explicit CsvWriter(std::ostream& out);

    // A text field, neutralised and quoted as needed.
    CsvWriter& Field(std::string_view text);
    // Shortest text that reads back to the same double, with a decimal point whatever the
    // locale.
    CsvWriter& Number(double value);
    CsvWriter& Integer(long long value);
    // A number already formatted as the program shows it ("-1.5", "0.88"): written as it
    // stands, never taken for a formula.
    CsvWriter& ShownNumber(std::string_view text);
    CsvWriter& Empty() { return Field({}); }
    void EndRow();

private:
    void Separator();

    std::ostream& out_;
    bool rowStarted_ = false;
};

// The field as written into a row: unchanged, or in quotes with inner quotes doubled.
std::string QuoteCsvField(std::string_view text);

// The text with an apostrophe before it when a spreadsheet would read it as a formula.
std::string NeutraliseCsvFormula(std::string_view text);

}  // namespace olva::history
