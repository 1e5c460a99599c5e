#pragma once
// A subject as a row of OvCust, the subject data held with the current measurement, and
// reading subjects by row key.

#include <cstdint>
#include <string>

#include "model/currentsubject.h"
#include "model/measurementrecord.h"

namespace olva::store {
class Database;
class Statement;
}  // namespace olva::store

namespace olva::records {

// The OvCust fields the windows read and write. The fields that are only kept and copied
// (BType, Height, Weight, CustCat, CustFG, PrtFG) are never touched by an edit.
struct SubjectRecord {
    std::int64_t rowKey = 0;  // 0: not a stored row
    std::string CustNo;
    std::string Name;
    bool Sex = true;    // true male
    double DBirth = 0;  // 0 when not given
    std::string Addr;
    std::string Tel;
    std::string Tel2;  // mobile
    std::string Tel3;  // fax
    std::string EMail;
    std::string Memo;
    double PREMEA = 0;  // latest stored measurement, 0 when none
};

CurrentSubject CurrentSubjectOf(const SubjectRecord& subject);

// The fields of a SubjectRecord, in the order SubjectRecordAt reads them from column 0.
inline constexpr char kSubjectRecordFields[] =
    "rowid, CustNo, Name, Sex, DBirth, Addr, Tel, Tel2, Tel3, EMail, Memo, PREMEA";
inline constexpr int kSubjectRecordFieldCount = 12;
SubjectRecord SubjectRecordAt(const store::Statement& s);

// The row with that key; an empty record (rowKey 0) when there is none.
SubjectRecord ReadSubject(store::Database& db, std::int64_t rowKey);

// Blanks (and tabs) trimmed from both ends, as the windows trim their inputs.
std::string TrimBlanks(std::string_view text);

// ASCII letters compared in either case, every other byte exactly (the engine's "ignoring
// case" for subject numbers).
bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b);
bool StartsWithIgnoringAsciiCase(std::string_view text, std::string_view prefix);

// "%6d" of the subject count; with a measurement count, "  -  [ " + count + " ]" appended.
// A count of 0 shows "0" (a precision of 0 would print nothing at all for it).
std::string FormatCountLabel(int subjects);
std::string FormatCountLabel(int subjects, int measurements);

}  // namespace olva::records
