#pragma once
// Copying the tables of an old database into a main database, and the latest-measurement
// pass. Every value is bound; the whole copy runs inside the caller's transaction.

#include <filesystem>
#include <functional>
#include <string>

namespace olva::store {

class Database;

// Called before each step of rows with i = rows copied so far and N = rows + 1.
using RowProgress = std::function<void(int i, int n)>;

// Attaches an old database to the target connection, read only, under the name "old"
// (outside any transaction); Detach undoes it.
void AttachOldDatabase(Database& target, const std::filesystem::path& oldFile);
void DetachOldDatabase(Database& target);

// Appends every row of the attached old table (OvCust, OvData, OvPro or OvPrDt) to the same
// table of the target, in the old table's order, rowsPerStep rows per statement, copying
// the fields that conversion carries:
// MKEY never (the target assigns new keys), OvCust.PREMEA and OvPro.ProGrp not; DBirth
// reduced to its date; flags as 0/1; OvData.STD, the OvPro group ProFN ... ProParm4 and
// OvPrDt.ProAGL/ProAGH only while the old table has them. A missing field outside those
// groups throws MissingFieldError. Returns the number of rows copied.
int CopyOldTable(Database& target, const std::string& table, const RowProgress& progress,
                 int rowsPerStep = 1000);

// Sets every subject's PREMEA to the latest MeDate among its measurements (numbers equal
// once blanks are trimmed), or 0 when it has none: one statement, each subject looked up
// in the number index.
void UpdateLatestMeasurements(Database& db);

}  // namespace olva::store
