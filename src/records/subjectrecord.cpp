#include "records/subjectrecord.h"

#include <cstdio>

#include "records/database.h"

namespace olva::records {

CurrentSubject CurrentSubjectOf(const SubjectRecord& s) {
    return {s.CustNo, s.Name, s.Sex, s.DBirth, s.Addr, s.Tel, s.Tel2, s.Tel3, s.EMail};
}

SubjectRecord ReadSubject(Database& db, std::int64_t rowKey) {
    Statement s(db,
                "SELECT CustNo, Name, Sex, DBirth, Addr, Tel, Tel2, Tel3, EMail, Memo, PREMEA "
                "FROM OvCust WHERE rowid = ?1");
    s.Bind(1, rowKey);
    SubjectRecord r;
    if (!s.Step()) return r;
    r.rowKey = rowKey;
    r.CustNo = s.ColumnText(0);
    r.Name = s.ColumnText(1);
    r.Sex = s.ColumnDouble(2) != 0;
    r.DBirth = s.ColumnDouble(3);
    r.Addr = s.ColumnText(4);
    r.Tel = s.ColumnText(5);
    r.Tel2 = s.ColumnText(6);
    r.Tel3 = s.ColumnText(7);
    r.EMail = s.ColumnText(8);
    r.Memo = s.ColumnText(9);
    r.PREMEA = s.ColumnDouble(10);
    return r;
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
