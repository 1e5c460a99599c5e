// olva-cli knowledge: the rows of the data folder's knowledge base as one JSON array, each
// row's texts decoded as the program shows them and its picture's size in bytes.

#include "analysis/knowledge.h"

#include <charconv>
#include <nlohmann/json.hpp>
#include <ostream>
#include <set>
#include <stdexcept>

#include "command.h"
#include "knowledgesource.h"
#include "store/datafolder.h"
#include "store/errortext.h"

namespace {

using olva::store::DataDirArgument;
using olva::store::DefaultDataFolder;
using olva::store::WithoutDataDirArgument;

constexpr const char* kUsage = "knowledge [--data-dir DIR] [MKEY ...]";

int RunKnowledge(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::filesystem::path folder;
    std::set<int> wanted;
    try {
        folder = DataDirArgument(args).value_or(DefaultDataFolder());
    } catch (const std::invalid_argument& e) {
        err << "olva-cli knowledge: " << e.what() << "\n";
        return 2;
    }
    for (const std::string& arg : WithoutDataDirArgument(args)) {
        int key = 0;
        const auto [end, ec] = std::from_chars(arg.data(), arg.data() + arg.size(), key);
        if (arg.empty() || ec != std::errc() || end != arg.data() + arg.size()) {
            err << "olva-cli knowledge: '" << arg << "' is not a key (usage: olva-cli " << kUsage
                << ")\n";
            return 2;
        }
        wanted.insert(key);
    }
    try {
        olva::cli::KnowledgeSource source = olva::cli::OpenKnowledge(folder);
        olva::records::KnowledgeBase& table = *source.table;
        const std::vector<int> keys = table.Keys();
        const std::set<int> present(keys.begin(), keys.end());
        for (int key : wanted) {
            if (!present.count(key)) {
                err << "olva-cli knowledge: the knowledge base has no row with MKEY " << key
                    << "\n";
                return 2;
            }
        }
        nlohmann::ordered_json rows = nlohmann::ordered_json::array();
        for (int key : wanted.empty() ? present : wanted) {
            table.Find(key);
            nlohmann::ordered_json row;
            row["MKEY"] = key;
            for (std::string_view field : olva::kKnowledgeTextFields) {
                row[std::string(field)] = table.Text(field);
            }
            row[std::string(olva::kKnowledgePictureField)] = table.Picture().size();
            rows.push_back(std::move(row));
        }
        // Written whole at the end so a failure can never leave half an array on stdout.
        out << olva::cli::JsonText(rows);
    } catch (const olva::store::DatabaseError& e) {
        err << "olva-cli knowledge: " << olva::cli::OneLine(olva::store::ShownErrorText(e)) << "\n";
        return 1;
    }
    return 0;
}

const olva::cli::CommandRegistration kKnowledge("knowledge", kUsage, RunKnowledge);

}  // namespace
