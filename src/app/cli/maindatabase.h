#pragma once
// The main database of a data folder for the commands that read or write it: the shipped
// files are put in place and the database start-up runs as at a program start, silently.

#include <filesystem>
#include <iosfwd>
#include <memory>
#include <string>

#include "records/databasestartup.h"
#include "records/datafolderlock.h"

namespace olva::cli {

// The program's own data-folder lock, for the commands that write: another olva-cli command
// is waited for a while, a running program is not. Nothing after printing why on err.
std::unique_ptr<records::DataFolderLock> LockDataFolder(const std::filesystem::path& folder,
                                                        const std::string& command,
                                                        std::ostream& err);

// Returns the connections, or nothing after printing why on err (prefixed with the
// command's name). A command that only reads may leave out the whole-file damage check.
std::unique_ptr<records::DatabaseConnections> OpenMainDatabase(const std::filesystem::path& folder,
                                                               const std::string& command,
                                                               std::ostream& err,
                                                               bool wholeFileCheck = true);

}  // namespace olva::cli
