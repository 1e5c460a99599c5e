#pragma once
// The engine's errors in words a practitioner understands. The engine's own (English) text
// follows as a detail, for whoever looks after the computer.

#include <exception>
#include <filesystem>
#include <string>

namespace olva::store {

class Database;

// What went wrong and what to do, in Chinese, then "详细信息：" and the engine's text.
std::string DatabaseErrorMessage(const std::exception& error);

// What went wrong and what to do for an engine result code, in Chinese, without the detail.
std::string DatabaseCauseText(int code);

// True when an error of the engine with that code, from that file, means the knowledge base
// or the maker's programme file is damaged (not merely held by another program).
bool IsShippedFileDamage(int code, const std::filesystem::path& file);

// True when the error means another program holds the database (busy or locked).
bool IsDatabaseInUse(const std::exception& error);

// The engine's quick consistency check of a database: empty when it finds nothing, else
// its findings (at most a few lines).
std::string QuickCheck(Database& db);

// The notice for a main database whose check found damage: names the file and what to do.
std::string DamagedDatabaseMessage(const std::string& file, const std::string& findings);

// The notice for a shipped database (the knowledge base or the maker's programmes) that
// cannot be read: names the file and says that deleting it brings the shipped copy back,
// then "详细信息：" and the engine's text.
std::string DamagedShippedFileMessage(const std::filesystem::path& file,
                                      const std::string& detail);

// The text a window or command shows for an error: the notice above when the error came
// from reading the knowledge base or the maker's programmes (a damaged page, a missing
// table), else the error's own text.
std::string ShownErrorText(const std::exception& error);

}  // namespace olva::store
