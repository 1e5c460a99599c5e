#include "knowledgesource.h"

#include "store/datafolder.h"
#include "store/schema.h"

namespace olva::cli {

KnowledgeSource OpenKnowledge(const std::filesystem::path& dataFolder) {
    std::filesystem::path file = dataFolder / store::kKnowledgeFile;
    if (!std::filesystem::exists(file)) {
        file = store::ShippedDataFolder() / store::kKnowledgeFile;
    }
    if (!std::filesystem::exists(file)) {
        throw store::DatabaseError("no " + std::string(store::kKnowledgeFile) + " in " +
                                     dataFolder.string());
    }
    KnowledgeSource source;
    source.db = std::make_unique<store::Database>(file, store::OpenMode::kReadOnly);
    source.table = std::make_unique<records::KnowledgeBase>(*source.db);
    return source;
}

}  // namespace olva::cli
