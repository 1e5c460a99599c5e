#pragma once
// Adding, changing, renumbering and deleting subjects. A subject number is never empty
// and unique when compared ignoring case; renumbering moves every measurement of the
// subject, and deleting a subject deletes all its measurements, each in one transaction.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "store/database.h"
#include "records/subjectrecord.h"

namespace olva::records {

// What the subject editor writes. Texts are trimmed and checked against their field's size
// on the way in, except (when changing a subject) a text equal to the stored one, which
// was not edited and is written back exactly as it was read.
struct SubjectFields {
    std::string CustNo;
    std::string Name;
    bool Sex = true;
    double DBirth = 0;  // date only; 0 when not given
    std::string Addr;
    std::string EMail;
    std::string Tel;
    std::string Tel2;
    std::string Tel3;
    std::string Memo;
};

struct SubjectHolder {
    std::int64_t rowKey = 0;
    std::string CustNo;
    std::string Name;
};

// The first subject (by row key) whose number equals the text ignoring ASCII case, both
// with blanks at either end trimmed.
std::optional<SubjectHolder> FindSubjectNumber(store::Database& db, std::string_view number);

// "您所输入的受测者编号已经与姓名为" / "[ " + trimmed name + " ]" / "重复!!请重新指定另一个编号。"
std::string DuplicateNumberMessage(std::string_view holderName);

enum class SubjectSaveStatus {
    kSaved,
    kEmptyNumber,
    kDuplicate,
    kChangedElsewhere,  // another workstation changed the subject after it was read
    kDeletedElsewhere,  // another workstation deleted it
};

struct SubjectSaveResult {
    SubjectSaveStatus status = SubjectSaveStatus::kSaved;
    std::int64_t rowKey = 0;     // the saved row
    std::string duplicateName;   // the name of the subject that holds the number
    int measurementsMoved = 0;   // renumbering only
    SubjectRecord current;       // kChangedElsewhere: the row as it is stored now
};

// True when the fields an edit writes differ between the two rows (the date of the latest
// measurement aside, which storing a measurement changes).
bool EditedFieldsDiffer(const SubjectRecord& a, const SubjectRecord& b);

// Adds a subject (the editor's modes 2 and 3). Nothing is written for an empty or
// duplicate number. A text longer than its field throws FieldSizeError.
SubjectSaveResult AddSubject(store::Database& db, const SubjectFields& fields);

// Writes the fields into the subject row (mode 1). When the trimmed number differs from
// the row's trimmed number (compared exactly) and any subject, this one included, holds
// it ignoring case, nothing is written. A new number is written into the row and into
// every measurement of the subject in one transaction. Given the row as the editor read it,
// nothing is written when the stored row has since been changed or deleted (by another
// workstation sharing the database): the result says so and holds the current row.
SubjectSaveResult UpdateSubject(store::Database& db, std::int64_t rowKey, const SubjectFields& fields,
                                const SubjectRecord* asRead = nullptr);

// Deletes every measurement of the subject (OvData rows with its number) and the subject
// row in one transaction; returns how many measurements went.
int DeleteSubject(store::Database& db, std::int64_t rowKey);

}  // namespace olva::records
