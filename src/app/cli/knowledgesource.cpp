#include "knowledgesource.h"

#include "records/datafolder.h"
#include "records/schema.h"

namespace olva::cli {

KnowledgeSource OpenKnowledge(const std::filesystem::path& dataFolder) {
    std::filesystem::path file = dataFolder / records::kKnowledgeFile;
    if (!std::filesystem::exists(file)) {
        file = records::ShippedDataFolder() / records::kKnowledgeFile;
    }
    if (!std::filesystem::exists(file)) {
        throw records::DatabaseError("no " + std::string(records::kKnowledgeFile) + " in " +
                                     dataFolder.string());
    }
    KnowledgeSource source;
    source.db = std::make_unique<records::Database>(file, records::OpenMode::kReadOnly);
    source.table = std::make_unique<records::KnowledgeBase>(*source.db);
    return source;
}

}  // namespace olva::cli
