#pragma once
// The maker's content files (the knowledge base "olvaCn.mdb" and the maker's programmes
// "olvaMCn.mdb") carry a content version. A data folder keeps the copies it was given;
// when the program ships a newer edition, the start-up puts the shipped file in place and
// keeps the old copy beside it. The main database and the settings are never touched.

#include <filesystem>
#include <string>
#include <vector>

namespace olva::store {

// The content version written into a file, 0 for a file made before versions existed.
// Throws DatabaseError when the file cannot be read as a database.
int ContentVersion(const std::filesystem::path& file);
// Writes the version into the file (the build step, on a file no one has open).
void SetContentVersion(const std::filesystem::path& file, int version);
// The version kept in a content folder's "VERSION" file: one whole number above 0.
// Throws std::runtime_error naming the file when it is missing or holds anything else.
int ReadContentFolderVersion(const std::filesystem::path& contentFolder);

struct ContentUpdate {
    std::string file;                      // "olvaCn.mdb" or "olvaMCn.mdb"
    int from = 0;                          // the data folder's version
    int to = 0;                            // the shipped version
    std::filesystem::path backup;          // where the old copy now lies
    bool replaced = false;                 // false: the update failed, the old copy stayed
};

// For each maker's content file that both folders hold: when the shipped version is newer
// than the data folder's (a data-folder file that cannot be read counts as version 0),
// the data folder's copy is renamed to "<name>_v<from>.mdb" (with "_2", "_3" ... when
// that name is taken) and the shipped file is copied into its place. A step that fails
// leaves the old copy under its own name. Call it with the data folder locked, before any
// connection is opened.
std::vector<ContentUpdate> UpdateShippedContent(const std::filesystem::path& shippedFolder,
                                                const std::filesystem::path& dataFolder);

}  // namespace olva::store
