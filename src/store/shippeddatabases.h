#pragma once
// The database files shipped with the program, built from the schema definition: the
// template of the main database, the knowledge base and the maker's programmes.

#include <filesystem>

#include "store/schema.h"

namespace olva::store {

// Writes a fresh database of the layout at path, replacing a file already there; the file
// takes its name only once it is complete.
void WriteEmptyDatabase(const std::filesystem::path& path, FileLayout layout);

// "OvSpa_60.mdb", "olvaCn.mdb" and "olvaMCn.mdb" in the folder.
void WriteShippedDatabases(const std::filesystem::path& folder);

}  // namespace olva::store
