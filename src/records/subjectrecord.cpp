#include "records/subjectrecord.h"

#include <cstdio>

#include "store/database.h"

namespace olva::records {

CurrentSubject CurrentSubjectOf(const SubjectRecord& s) {
    return {s.CustNo, s.Name, s.Sex, s.DBirth, s.Addr, s.Tel, s.Tel2, s.Tel3, s.EMail};
}

SubjectRecord SubjectRecordAt(const store::Statement& s) {
    SubjectRecord r;
    r.rowKey = s.ColumnInteger(0);
    r.CustNo = s.ColumnText(1);
    r.Name = s.ColumnText(2);
    r.Sex = s.ColumnDouble(3) != 0;
    r.DBirth = s.ColumnDouble(4);
    r.Addr = s.ColumnText(5);
    r.Tel = s.ColumnText(6);
    r.Tel2 = s.ColumnText(7);
    r.Tel3 = s.ColumnText(8);
    r.EMail = s.ColumnText(9);
    r.Memo = s.ColumnText(10);
    r.PREMEA = s.ColumnDouble(11);
    return r;
}

SubjectRecord ReadSubject(store::Database& db, std::int64_t rowKey) {
    store::Statement s(db,
                std::string("SELECT ") + kSubjectRecordFields + " FROM OvCust WHERE rowid = ?1");
    s.Bind(1, rowKey);
    return s.Step() ? SubjectRecordAt(s) : SubjectRecord{};
}

std::string TrimBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return std::string(s);
}

namespace {
char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
}  // namespace

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    }
    return true;
}

bool StartsWithIgnoringAsciiCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           EqualsIgnoringAsciiCase(text.substr(0, prefix.size()), prefix);
}

std::string FormatCountLabel(int subjects) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%6d", subjects);
    return buf;
}

std::string FormatCountLabel(int subjects, int measurements) {
    return FormatCountLabel(subjects) + "  -  [ " + std::to_string(measurements) + " ]";
}

}  // namespace olva::records
