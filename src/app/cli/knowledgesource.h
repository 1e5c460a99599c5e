#pragma once
// The data folder's knowledge base for the commands that print its texts.

#include <filesystem>
#include <memory>
#include <string>

#include "store/database.h"
#include "records/knowledgebase.h"

namespace olva::cli {

struct KnowledgeSource {
    std::unique_ptr<store::Database> db;
    std::unique_ptr<records::KnowledgeBase> table;
};

// Opens the data folder's knowledge base read only, or the shipped one when the folder has
// none (nothing is written into the folder). Throws store::DatabaseError.
KnowledgeSource OpenKnowledge(const std::filesystem::path& dataFolder);

// A message of several lines as the one line a command prints on stderr.
inline std::string OneLine(std::string text) {
    for (char& c : text) {
        if (c == '\n') c = ' ';
    }
    return text;
}

// JSON text of a value, UTF-8 kept as it is; bytes that are no UTF-8 become U+FFFD.
template <typename Json>
std::string JsonText(const Json& json) {
    return json.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

}  // namespace olva::cli
