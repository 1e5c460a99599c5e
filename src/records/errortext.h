#pragma once
// The engine's errors in words a practitioner understands. The engine's own (English) text
// follows as a detail, for whoever looks after the computer.

#include <exception>
#include <string>

namespace olva::records {

class Database;

// What went wrong and what to do, in Chinese, then "详细信息：" and the engine's text.
std::string DatabaseErrorMessage(const std::exception& error);

// True when the error means another program holds the database (busy or locked).
bool IsDatabaseInUse(const std::exception& error);

// The engine's quick consistency check of a database: empty when it finds nothing, else
// its findings (at most a few lines).
std::string QuickCheck(Database& db);

// The notice for a main database whose check found damage: names the file and what to do.
std::string DamagedDatabaseMessage(const std::string& file, const std::string& findings);

}  // namespace olva::records
