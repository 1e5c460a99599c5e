#include "records/subjectedit.h"

#include "records/measurementstore.h"
#include "store/schema.h"

namespace olva::records {
namespace {

// The trimmed text fields, each with its stored value when there is one.
struct TextField {
    const char* field;
    std::string* text;
    const std::string* stored;
};

// Texts are trimmed and refused when longer than their field, before anything is written;
// a text equal to its stored value was not edited and goes back exactly as it was read.
SubjectFields Prepared(const SubjectFields& input, const SubjectRecord* old) {
    SubjectFields f = input;
    const TextField texts[] = {
        {"CustNo", &f.CustNo, old ? &old->CustNo : nullptr},
        {"Name", &f.Name, old ? &old->Name : nullptr},
        {"Addr", &f.Addr, old ? &old->Addr : nullptr},
        {"EMail", &f.EMail, old ? &old->EMail : nullptr},
        {"Tel", &f.Tel, old ? &old->Tel : nullptr},
        {"Tel2", &f.Tel2, old ? &old->Tel2 : nullptr},
        {"Tel3", &f.Tel3, old ? &old->Tel3 : nullptr}};
    for (const TextField& t : texts) {
        if (t.stored && *t.text == *t.stored) continue;
        *t.text = TrimBlanks(*t.text);
        if (const store::FieldDef* def = store::FindFieldDef("OvCust", t.field)) {
            if (auto refusal = store::CheckFieldSize(*def, *t.text)) throw store::FieldSizeError(*refusal);
        }
    }
    return f;
}

// Binds the editable fields as parameters 1 ... 10 in the order of kFieldList.
constexpr char kFieldList[] = "CustNo, Name, Sex, DBirth, Addr, EMail, Tel, Tel2, Tel3, Memo";
void BindFields(store::Statement& s, const SubjectFields& f) {
    s.Bind(1, f.CustNo)
        .Bind(2, f.Name)
        .Bind(3, f.Sex ? 1 : 0)
        .Bind(4, f.DBirth)
        .Bind(5, f.Addr)
        .Bind(6, f.EMail)
        .Bind(7, f.Tel)
        .Bind(8, f.Tel2)
        .Bind(9, f.Tel3)
        .Bind(10, f.Memo);
}

}  // namespace

std::optional<SubjectHolder> FindSubjectNumber(store::Database& db, std::string_view number) {
    // Numbers compare with blanks at either end trimmed, the rule that ties measurements to
    // their subject; NOCASE folds ASCII letters only, as the number comparison wants.
    store::Statement s(db, "SELECT rowid, CustNo, Name FROM OvCust WHERE " +
                        store::TrimmedNumberExpression("CustNo") +
                        " = ?1 COLLATE NOCASE ORDER BY rowid LIMIT 1");
    s.Bind(1, TrimBlanks(number));
    if (!s.Step()) return std::nullopt;
    return SubjectHolder{s.ColumnInteger(0), s.ColumnText(1), s.ColumnText(2)};
}

std::string DuplicateNumberMessage(std::string_view holderName) {
    return "您所输入的受测者编号已经与姓名为\n[ " + TrimBlanks(holderName) +
           " ]\n重复!!请重新指定另一个编号。";
}

SubjectSaveResult AddSubject(store::Database& db, const SubjectFields& input) {
    SubjectSaveResult result;
    if (TrimBlanks(input.CustNo).empty()) {
        result.status = SubjectSaveStatus::kEmptyNumber;
        return result;
    }
    SubjectFields f = Prepared(input, nullptr);
    store::Transaction tx(db);
    if (auto holder = FindSubjectNumber(db, f.CustNo)) {
        result.status = SubjectSaveStatus::kDuplicate;
        result.duplicateName = holder->Name;
        result.rowKey = holder->rowKey;
        return result;
    }
    store::Statement s(db, std::string("INSERT INTO OvCust (") + kFieldList +
                        ", PREMEA) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, 0)");
    BindFields(s, f);
    s.Step();
    result.rowKey = db.LastInsertRowId();
    tx.Commit();
    return result;
}

bool EditedFieldsDiffer(const SubjectRecord& a, const SubjectRecord& b) {
    return a.CustNo != b.CustNo || a.Name != b.Name || a.Sex != b.Sex || a.DBirth != b.DBirth ||
           a.Addr != b.Addr || a.Tel != b.Tel || a.Tel2 != b.Tel2 || a.Tel3 != b.Tel3 ||
           a.EMail != b.EMail || a.Memo != b.Memo;
}

SubjectSaveResult UpdateSubject(store::Database& db, std::int64_t rowKey, const SubjectFields& input,
                                const SubjectRecord* asRead) {
    SubjectSaveResult result;
    result.rowKey = rowKey;
    if (TrimBlanks(input.CustNo).empty()) {
        result.status = SubjectSaveStatus::kEmptyNumber;
        return result;
    }
    store::Transaction tx(db);
    SubjectRecord old = ReadSubject(db, rowKey);
    if (old.rowKey == 0 && asRead) {
        result.status = SubjectSaveStatus::kDeletedElsewhere;
        return result;
    }
    if (old.rowKey == 0) throw store::DatabaseError("受测者记录已不存在");
    if (asRead && EditedFieldsDiffer(old, *asRead)) {
        result.status = SubjectSaveStatus::kChangedElsewhere;
        result.current = std::move(old);
        return result;
    }
    SubjectFields f = Prepared(input, &old);
    std::string oldNumber = TrimBlanks(old.CustNo);
    bool renumber = TrimBlanks(f.CustNo) != oldNumber;
    if (renumber) {
        if (auto holder = FindSubjectNumber(db, f.CustNo)) {
            result.status = SubjectSaveStatus::kDuplicate;
            result.duplicateName = holder->Name;
            return result;
        }
    } else {
        // The stored number stays exactly as it was (blanks included).
        f.CustNo = old.CustNo;
    }
    store::Statement s(db, std::string("UPDATE OvCust SET (") + kFieldList +
                        ") = (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10) WHERE rowid = ?11");
    BindFields(s, f);
    s.Bind(11, rowKey);
    s.Step();
    if (renumber) {
        // Measurements were stored under the number as the subject row held it.
        store::Statement move(db, "UPDATE OvData SET CustNo = ?1 WHERE " + OfSubjectCondition(2));
        move.Bind(1, f.CustNo).Bind(2, oldNumber);
        move.Step();
        result.measurementsMoved = db.Changes();
    }
    tx.Commit();
    return result;
}

int DeleteSubject(store::Database& db, std::int64_t rowKey) {
    store::Transaction tx(db);
    SubjectRecord old = ReadSubject(db, rowKey);
    if (old.rowKey == 0) return 0;
    store::Statement measurements(db, "DELETE FROM OvData WHERE " + OfSubjectCondition(1));
    measurements.Bind(1, TrimBlanks(old.CustNo));
    measurements.Step();
    int deleted = db.Changes();
    store::Statement subject(db, "DELETE FROM OvCust WHERE rowid = ?1");
    subject.Bind(1, rowKey);
    subject.Step();
    tx.Commit();
    return deleted;
}

}  // namespace olva::records
