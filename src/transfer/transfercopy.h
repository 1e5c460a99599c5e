#pragma once
// Copying the rows of one table between two databases reached through one connection
// (the other attached), as the transfer carries them: MKEY never (the destination assigns
// new keys), OvPro.ProGrp never, flags as 0/1, MeDate to the whole second. On import the
// optional fields (OvCust.PREMEA, OvData.STD, OvPrDt.ProAGL/ProAGH and the OvPro group
// ProFN ... ProParm4) are copied while the source has them; the rest of a group stays
// empty at the first one missing. Any other missing field is an engine error.

#include <filesystem>
#include <functional>
#include <string>

#include "store/database.h"

namespace olva::transfer {

// Attaches a database file to the connection under alias, read only when asked (outside
// any transaction), and reads its schema so that a file that is no database fails here.
void AttachDatabase(store::Database& db, const std::filesystem::path& file, const std::string& alias,
                    bool readOnly);
void DetachDatabase(store::Database& db, const std::string& alias);

struct TableCopy {
    std::string table;       // OvPro, OvPrDt, OvCust or OvData
    std::string fromSchema;  // "main" or an attached alias
    std::string toSchema;
    // Rows are read in ascending order of this field (GBK order, then table order); empty:
    // in table order.
    std::string orderField;
};

// A value of a number field that is no number.
class NotANumberError : public store::DatabaseError {
public:
    using store::DatabaseError::DatabaseError;
};

// A transfer file's number fields must hold numbers: the first value of the table that is no
// number by the rule of NumberOfText (a text such as "abc" or "12,5", a byte block) is refused
// with a NotANumberError naming the table, the row (counted from 1 in table order) and the
// field. A number written as text travels as the number, a blank text as no value.
void CheckTransferNumbers(store::Database& db, const std::string& schema, const std::string& table);

// Called after each step of rows with the number of rows that step copied.
using RowsCopied = std::function<void(int rows)>;

// Appends every source row to the destination table, rowsPerStep rows per statement.
// Returns the number of rows copied.
int CopyTransferTable(store::Database& db, const TableCopy& copy, const RowsCopied& afterStep,
                      int rowsPerStep = 500);

// The number of rows of a table of a schema ("main" or an attached alias).
int CountTableRows(store::Database& db, const std::string& schema, const std::string& table);

}  // namespace olva::transfer
