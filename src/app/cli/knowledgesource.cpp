#include "knowledgesource.h"

#include "records/datafolder.h"
#include "records/schema.h"

namespace olva::cli {

KnowledgeSource OpenKnowledge(const std::filesystem::path& dataFolder) {
    const records::ShippedCopyResult copied =
        records::CopyShippedFiles(records::ShippedDataFolder(), dataFolder);
    if (copied.folderMissing) {
        throw records::DatabaseError("cannot create the data folder " + dataFolder.string());
    }
    KnowledgeSource source;
    source.db = std::make_unique<records::Database>(dataFolder / records::kKnowledgeFile,
                                                    records::OpenMode::kReadOnly);
    source.table = std::make_unique<records::KnowledgeBase>(*source.db);
    return source;
}

}  // namespace olva::cli
