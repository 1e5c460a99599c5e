#pragma once
// Moving a practice's main database from its file onto a database server that is still
// empty: every row of the main tables, with its keys, in one transaction.

#include <string>
#include <utility>
#include <vector>

namespace olva::store {

class Database;

struct TableCount {
    std::string table;
    long long rows = 0;
};

// Copies the main tables of `from` (a database file) into `to` (a server whose tables
// exist and hold no rows), keeping every key, and sets the server's key counters past
// them. The copy is one transaction: the rows on the server are counted before it is
// committed and must equal the rows read. Throws DatabaseError, with nothing kept on the
// server, when the server already holds rows, a count differs, or anything fails.
std::vector<TableCount> CopyMainDatabaseToServer(Database& from, Database& to);

// Copies every row of the table (a main table) from one database to the other, in row key
// order, each statement many rows. With keepKeys the keys go along (and a server's key
// counter is set past them); without, the target gives new ones. Number fields of a file
// go as the numbers they hold. No transaction of its own.
struct TableDef;
void CopyTableRows(Database& from, Database& to, const TableDef& table, bool keepKeys);

// The rows each main table holds.
std::vector<TableCount> CountMainRows(Database& db);

}  // namespace olva::store
