#include "history/csvwriter.h"

#include <charconv>
#include <cmath>

namespace olva::history {

std::string QuoteCsvField(std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted += '"';
    for (char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

std::string NeutraliseCsvFormula(std::string_view text) {
    if (text.empty() || std::string_view("=+-@\t\r").find(text.front()) == std::string_view::npos) {
        return std::string(text);
    }
    return "'" + std::string(text);
}

CsvWriter::CsvWriter(std::ostream& out) : out_(out) { out_ << "\xEF\xBB\xBF"; }

void CsvWriter::Separator() {
    if (rowStarted_) out_ << ',';
    rowStarted_ = true;
}

CsvWriter& CsvWriter::Field(std::string_view text) {
    Separator();
    out_ << QuoteCsvField(NeutraliseCsvFormula(text));
    return *this;
}

CsvWriter& CsvWriter::Number(double value) {
    Separator();
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, std::isfinite(value) ? value : 0.0);
    out_.write(buf, res.ptr - buf);
    return *this;
}

CsvWriter& CsvWriter::ShownNumber(std::string_view text) {
    Separator();
    out_ << QuoteCsvField(text);
    return *this;
}

CsvWriter& CsvWriter::Integer(long long value) {
    Separator();
    char buf[32];
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    out_.write(buf, res.ptr - buf);
    return *this;
}

void CsvWriter::EndRow() {
    out_ << "\r\n";
    rowStarted_ = false;
}

}  // namespace olva::history
