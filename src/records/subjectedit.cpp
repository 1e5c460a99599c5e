#include "records/subjectedit.h"

#include "records/schema.h"

namespace olva::records {
namespace {

SubjectFields Trimmed(const SubjectFields& f) {
    SubjectFields t = f;
    for (std::string* s : {&t.CustNo, &t.Name, &t.Addr, &t.EMail, &t.Tel, &t.Tel2, &t.Tel3}) {
        *s = TrimBlanks(*s);
    }
    return t;
}

// Refuses a text longer than its field before anything is written.
void CheckSizes(const SubjectFields& f) {
    const std::pair<const char*, const std::string*> texts[] = {
        {"CustNo", &f.CustNo}, {"Name", &f.Name}, {"Addr", &f.Addr}, {"EMail", &f.EMail},
        {"Tel", &f.Tel},       {"Tel2", &f.Tel2}, {"Tel3", &f.Tel3}};
    for (const auto& [field, text] : texts) {
        if (const FieldDef* def = FindFieldDef("OvCust", field)) {
            if (auto refusal = CheckFieldSize(*def, *text)) throw FieldSizeError(*refusal);
        }
    }
}

// Binds the editable fields as parameters 1 ... 10 in the order of kFieldList.
constexpr char kFieldList[] = "CustNo, Name, Sex, DBirth, Addr, EMail, Tel, Tel2, Tel3, Memo";
void BindFields(Statement& s, const SubjectFields& f) {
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

std::optional<SubjectHolder> FindSubjectNumber(Database& db, std::string_view number) {
    // NOCASE folds ASCII letters only, as the number comparison wants.
    Statement s(db,
                "SELECT rowid, CustNo, Name FROM OvCust WHERE CustNo = ?1 COLLATE NOCASE "
                "ORDER BY rowid LIMIT 1");
    s.Bind(1, number);
    if (!s.Step()) return std::nullopt;
    return SubjectHolder{s.ColumnInteger(0), s.ColumnText(1), s.ColumnText(2)};
}

std::string DuplicateNumberMessage(std::string_view holderName) {
    return "您所输入的受测者编号已经与姓名为\n[ " + TrimBlanks(holderName) +
           " ]\n重复!!请重新指定另一个编号。";
}

SubjectSaveResult AddSubject(Database& db, const SubjectFields& input) {
    SubjectFields f = Trimmed(input);
    SubjectSaveResult result;
    if (f.CustNo.empty()) {
        result.status = SubjectSaveStatus::kEmptyNumber;
        return result;
    }
    CheckSizes(f);
    Transaction tx(db);
    if (auto holder = FindSubjectNumber(db, f.CustNo)) {
        result.status = SubjectSaveStatus::kDuplicate;
        result.duplicateName = holder->Name;
        result.rowKey = holder->rowKey;
        return result;
    }
    Statement s(db, std::string("INSERT INTO OvCust (") + kFieldList +
                        ", PREMEA) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, 0)");
    BindFields(s, f);
    s.Step();
    result.rowKey = db.LastInsertRowId();
    tx.Commit();
    return result;
}

SubjectSaveResult UpdateSubject(Database& db, std::int64_t rowKey, const SubjectFields& input) {
    SubjectFields f = Trimmed(input);
    SubjectSaveResult result;
    result.rowKey = rowKey;
    if (f.CustNo.empty()) {
        result.status = SubjectSaveStatus::kEmptyNumber;
        return result;
    }
    CheckSizes(f);
    Transaction tx(db);
    SubjectRecord old = ReadSubject(db, rowKey);
    if (old.rowKey == 0) throw DatabaseError("受测者记录已不存在");
    std::string oldNumber = TrimBlanks(old.CustNo);
    bool renumber = f.CustNo != oldNumber;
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
    Statement s(db, std::string("UPDATE OvCust SET (") + kFieldList +
                        ") = (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10) WHERE rowid = ?11");
    BindFields(s, f);
    s.Bind(11, rowKey);
    s.Step();
    if (renumber) {
        // Measurements were stored under the number as the subject row held it.
        Statement move(db, "UPDATE OvData SET CustNo = ?1 WHERE CustNo = ?2 OR CustNo = ?3");
        move.Bind(1, f.CustNo).Bind(2, old.CustNo).Bind(3, oldNumber);
        move.Step();
        result.measurementsMoved = db.Changes();
    }
    tx.Commit();
    return result;
}

int DeleteSubject(Database& db, std::int64_t rowKey) {
    Transaction tx(db);
    SubjectRecord old = ReadSubject(db, rowKey);
    if (old.rowKey == 0) return 0;
    Statement measurements(db, "DELETE FROM OvData WHERE CustNo = ?1 OR CustNo = ?2");
    measurements.Bind(1, old.CustNo).Bind(2, TrimBlanks(old.CustNo));
    measurements.Step();
    int deleted = db.Changes();
    Statement subject(db, "DELETE FROM OvCust WHERE rowid = ?1");
    subject.Bind(1, rowKey);
    subject.Step();
    tx.Commit();
    return deleted;
}

}  // namespace olva::records
