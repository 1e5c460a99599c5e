/*
 * Compiles the knowledge base from YAML into a database file. ReadKnowledgeFile turns one mapping
 * into a KnowledgeRow, refusing any key that is not MKEY, a text field or a review key.
 * ReadKnowledgeFolder reads every .yaml file, refuses repeated keys and orders the rows by MKEY.
 * AttachMeridianPictures then fills in the pictures of meridian rows. WriteKnowledgeDatabase
 * writes the rows in one transaction to a ".part" file that is renamed over the target.
 */
#include "tools/knowledgecontent.h"

#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>

#include "analysis/meridianpictures.h"
#include "model/meridiantable.h"
#include "store/database.h"
#include "store/fileops.h"
#include "store/schema.h"

namespace olva::tools {
namespace fs = std::filesystem;
namespace {

bool IsTextField(std::string_view key) {
    return std::find(kKnowledgeTextFields.begin(), kKnowledgeTextFields.end(), key) !=
           kKnowledgeTextFields.end();
}

// Keys a reviewer reads that never go into the database.
bool IsReviewKey(std::string_view key) {
    return key == "References" || key == "Example" || key == "Picture";
}

// Marked noreturn, so after the catch below root is never used unset.
[[noreturn]] void Refuse(const fs::path& file, const std::string& what) {
    throw KnowledgeContentError(file.string() + ": " + what);
}

std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw KnowledgeContentError("cannot read " + file.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

KnowledgeRow ReadKnowledgeFile(const fs::path& file) {
    YAML::Node root;
    try {
        root = YAML::LoadFile(file.string());
    } catch (const YAML::Exception& e) {
        // A syntax error or unreadable file comes back with the file name in front of the parser's
        // message.
        Refuse(file, e.what());
    }
    if (!root.IsMap()) Refuse(file, "expected a mapping of field names to texts");
    KnowledgeRow row;
    bool haveKey = false;
    for (const auto& entry : root) {
        const std::string key = entry.first.as<std::string>();
        const YAML::Node& value = entry.second;
        if (key == "MKEY") {
            int mkey = 0;
            try {
                // A fractional or text MKEY makes the conversion throw, and the throw is turned
                // into a refusal.
                mkey = value.as<int>();
            } catch (const YAML::Exception&) {
                Refuse(file, "MKEY is not a whole number");
            }
            if (mkey < 1 || mkey > kKnowledgeRowCount) {
                Refuse(file, "MKEY " + std::to_string(mkey) + " is not a key from 1 to 17");
            }
            row.MKEY = mkey;
            haveKey = true;
        } else if (IsTextField(key)) {
            // A YAML null is stored as an empty text rather than refused.
            if (value.IsNull()) {
                row.texts[key] = "";
            } else if (value.IsScalar()) {
                row.texts[key] = value.as<std::string>();
            } else {
                Refuse(file, key + " is not a text");
            }
        } else if (!IsReviewKey(key)) {
            Refuse(file, "unknown key '" + key + "'");
        }
    }
    if (!haveKey) Refuse(file, "MKEY is missing");
    return row;
}

std::vector<KnowledgeRow> ReadKnowledgeFolder(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code ec;
    // With an error code the iterator does not throw: a folder that cannot be opened leaves the
    // loop empty and ec set, which is reported below.
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        if (entry.is_regular_file() && entry.path().extension() == ".yaml") {
            files.push_back(entry.path());
        }
    }
    if (ec) throw KnowledgeContentError("cannot read the folder " + folder.string());
    // Reading in file-name order decides which file the duplicate check names: if a.yaml and
    // b.yaml both hold MKEY 3, b.yaml is refused.
    std::sort(files.begin(), files.end());
    std::vector<KnowledgeRow> rows;
    std::set<int> keys;
    for (const fs::path& file : files) {
        KnowledgeRow row = ReadKnowledgeFile(file);
        if (!keys.insert(row.MKEY).second) {
            Refuse(file, "MKEY " + std::to_string(row.MKEY) + " is used by another file");
        }
        rows.push_back(std::move(row));
    }
    std::sort(rows.begin(), rows.end(),
              [](const KnowledgeRow& a, const KnowledgeRow& b) { return a.MKEY < b.MKEY; });
    return rows;
}

void AttachMeridianPictures(std::vector<KnowledgeRow>& rows, const fs::path& folder) {
    for (KnowledgeRow& row : rows) {
        // Rows past the meridian count get no picture; a missing picture file leaves the picture
        // empty, which is written as null.
        if (row.MKEY < 1 || row.MKEY > kMeridianCount) continue;
        const fs::path file = folder / MeridianPictureFileName(row.MKEY);
        if (fs::exists(file)) row.picture = ReadBytes(file);
    }
}

void WriteKnowledgeDatabase(const fs::path& path, const std::vector<KnowledgeRow>& rows) {
    fs::path temp = path;
    temp += ".part";
    store::DeleteFileForce(temp);
    {
        std::unique_ptr<store::Database> db = store::Database::Create(temp, store::Database::kReadableByAll);
        store::CreateSchema(*db, store::FileLayout::kKnowledge);
        std::string sql = "INSERT INTO OVMTDB (MKEY";
        for (std::string_view field : kKnowledgeTextFields) sql += ", " + std::string(field);
        sql += ", DtGpM) VALUES (?1";
        const int fieldCount = static_cast<int>(kKnowledgeTextFields.size());
        // Adds one placeholder per text field plus one for DtGpM: with N fields the loop writes ?2
        // ... ?(N+2), so N = 3 gives VALUES (?1, ?2, ?3, ?4, ?5).
        for (int i = 0; i <= fieldCount; ++i) sql += ", ?" + std::to_string(i + 2);
        sql += ")";
        store::Transaction tx(*db);
        store::Statement insert(*db, sql);
        for (const KnowledgeRow& row : rows) {
            insert.Bind(1, row.MKEY);
            for (int i = 0; i < fieldCount; ++i) {
                const auto it = row.texts.find(kKnowledgeTextFields[static_cast<std::size_t>(i)]);
                // A field absent from the file is written as an empty text, not null.
                insert.Bind(i + 2, it == row.texts.end() ? std::string_view("")
                                                         : std::string_view(it->second));
            }
            insert.Bind(fieldCount + 2,
                        row.picture.empty() ? store::Value::Null() : store::Value::Blob(row.picture));
            insert.Run();
        }
        tx.Commit();
    }
    if (!store::RenameReplacing(temp, path)) {
        store::DeleteFileForce(temp);
        throw store::DatabaseError("cannot write " + path.string());
    }
}

}  // namespace olva::tools
