#pragma once
// The main database of a data folder for the commands that read or write it: the shipped
// files are put in place and the database start-up runs as at a program start, silently.

#include <filesystem>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "store/databasestartup.h"
#include "store/datafolderlock.h"

namespace olva::cli {

// The program's own data-folder lock, for every command that runs the database start-up
// (it may convert and replace the main database): another holder is waited for a while,
// then the command gives up. Nothing after printing why on err in one line. Taking the lock
// of the default data folder also makes the folder and its databases the owner's alone.
std::unique_ptr<store::DataFolderLock> LockDataFolder(const std::filesystem::path& folder,
                                                        const std::string& command,
                                                        std::ostream& err);

// The "--database URI" the command was given (taken out of its arguments before it runs):
// the main database on a server instead of the data folder's file or its "database.conf".
void SetMainDatabaseOption(std::optional<std::string> uri);
const std::optional<std::string>& MainDatabaseOption();
// The commands that use the main database and so take "--database URI".
bool TakesDatabaseOption(const std::string& command);

// The main database for a command that only reads it: the server when one is chosen, else
// the data folder's file read only; nothing when the folder has no main database file.
// Throws DatabaseError when the chosen database cannot be used.
std::unique_ptr<store::Database> OpenMainForReading(const std::filesystem::path& folder);

// Returns the connections, or nothing after printing why on err (prefixed with the
// command's name). Only with the folder's lock held. A command that only reads may leave
// out the whole-file damage check.
std::unique_ptr<store::DatabaseConnections> OpenMainDatabase(const std::filesystem::path& folder,
                                                               const store::DataFolderLock& lock,
                                                               const std::string& command,
                                                               std::ostream& err,
                                                               bool wholeFileCheck = true);

}  // namespace olva::cli
