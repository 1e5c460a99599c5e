#pragma once
// The main database of a data folder for the commands that read or write it: the shipped
// files are put in place and the database start-up runs as at a program start, silently.

#include <filesystem>
#include <iosfwd>
#include <memory>
#include <string>

#include "records/databasestartup.h"

namespace olva::cli {

// Returns the connections, or nothing after printing why on err (prefixed with the
// command's name).
std::unique_ptr<records::DatabaseConnections> OpenMainDatabase(const std::filesystem::path& folder,
                                                               const std::string& command,
                                                               std::ostream& err);

}  // namespace olva::cli
