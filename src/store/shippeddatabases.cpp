/*
 * Builds each shipped database file empty from the schema. The layout is created in a side file,
 * the path plus ".part". It is renamed over the target only after the Database object is gone, so
 * the target never holds a partial file.
 */
#include "store/shippeddatabases.h"

#include "store/database.h"
#include "store/fileops.h"

namespace olva::store {
namespace fs = std::filesystem;

void WriteEmptyDatabase(const fs::path& path, FileLayout layout) {
    fs::path temp = path;
    temp += ".part";
    // Clears a side file left by an earlier run so Create starts from nothing.
    DeleteFileForce(temp);
    {
        std::unique_ptr<Database> db = Database::Create(temp, Database::kReadableByAll);
        CreateSchema(*db, layout);
    }
    if (!RenameReplacing(temp, path)) {
        DeleteFileForce(temp);
        throw DatabaseError("cannot write " + path.string());
    }
}

void WriteShippedDatabases(const fs::path& folder) {
    fs::create_directories(folder);
    WriteEmptyDatabase(folder / kTemplateFile, FileLayout::kMain);
    WriteEmptyDatabase(folder / kKnowledgeFile, FileLayout::kKnowledge);
    WriteEmptyDatabase(folder / kMakerFile, FileLayout::kMaker);
}

}  // namespace olva::store
