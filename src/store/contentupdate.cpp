/*
 * Reads and writes the content version kept in a content database's user_version, reads the
 * plain-text VERSION file of a content folder, and installs newer shipped content files into a
 * data folder. UpdateShippedContent compares the shipped and current versions of each file. It
 * copies the shipped file under a ".new" name, moves the current file to a free "_v<from>" name,
 * and then renames the new copy into place. A failure at any step leaves the old copy under its
 * own name and is reported through ContentUpdate.replaced.
 */
#include "store/contentupdate.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "store/database.h"
#include "store/fileops.h"
#include "store/schema.h"

namespace olva::store {
namespace fs = std::filesystem;

int ContentVersion(const fs::path& file) {
    Database db(file, OpenMode::kReadOnly);
    Statement st(db, "PRAGMA user_version");
    return st.Step() ? static_cast<int>(st.ColumnInteger(0)) : 0;
}

void SetContentVersion(const fs::path& file, int version) {
    Database db(file, OpenMode::kSharedReadWrite);
    // A pragma takes no bound values; the version is a plain number.
    db.Execute("PRAGMA user_version = " + std::to_string(version));
}

int ReadContentFolderVersion(const fs::path& contentFolder) {
    const fs::path file = contentFolder / "VERSION";
    std::ifstream in(file);
    // The whole file is read at once so that stray words after the number can be detected.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::istringstream words(text);
    long long version = 0;
    std::string rest;
    if (!in.is_open() && !fs::exists(file)) {
        throw std::runtime_error(file.string() + ": missing");
    }
    // Exactly one integer from 1 to 1000000 is accepted. "3\n" gives 3, while "3 4", "0" and an
    // unreadable file all fail.
    if (!(words >> version) || (words >> rest) || version < 1 || version > 1000000) {
        throw std::runtime_error(file.string() + ": not a content version (one whole number above 0)");
    }
    return static_cast<int>(version);
}

namespace {

// A current file that cannot be read counts as 0, so any readable shipped version of 1 or more
// replaces it.
int VersionOrZero(const fs::path& file) {
    try {
        return ContentVersion(file);
    } catch (const DatabaseError&) {
        return 0;
    }
}

fs::path FreeBackupName(const fs::path& file, int version) {
    const std::string stem = file.stem().string() + "_v" + std::to_string(version);
    const std::string ext = file.extension().string();
    fs::path candidate = file.parent_path() / (stem + ext);
    // Numbering starts at 2: olvaCn.mdb at version 2 goes to olvaCn_v2.mdb, then olvaCn_v2_2.mdb
    // if that is taken.
    for (int n = 2; FileExists(candidate); ++n) {
        candidate = file.parent_path() / (stem + "_" + std::to_string(n) + ext);
    }
    return candidate;
}

}  // namespace

std::vector<ContentUpdate> UpdateShippedContent(const fs::path& shippedFolder,
                                                const fs::path& dataFolder) {
    std::vector<ContentUpdate> updates;
    for (const char* name : {kKnowledgeFile, kMakerFile}) {
        const fs::path shipped = shippedFolder / name;
        const fs::path current = dataFolder / name;
        // Only a file present in both folders is considered; nothing is added to a data folder
        // that lacks it.
        if (!FileExists(shipped) || !FileExists(current)) continue;
        int to = 0;
        try {
            to = ContentVersion(shipped);
        } catch (const DatabaseError&) {
            continue;  // a shipped file that cannot be read replaces nothing
        }
        const int from = VersionOrZero(current);
        if (to <= from) continue;

        ContentUpdate update{name, from, to, FreeBackupName(current, from), false};
        // The shipped copy is complete under a temporary name before the old one moves.
        fs::path incoming = current;
        incoming += ".new";
        // A ".new" file left by an earlier attempt is removed first; otherwise CopyNoReplace would
        // refuse to overwrite it.
        DeleteFileForce(incoming);
        if (CopyNoReplace(shipped, incoming)) {
            if (RenameNoReplace(current, update.backup)) {
                if (RenameNoReplace(incoming, current)) {
                    update.replaced = true;
                } else {
                    // If the new copy cannot take the name, the old copy is moved back from its
                    // backup name.
                    RenameNoReplace(update.backup, current);
                }
            }
        }
        // A failed update leaves no ".new" file behind, but it is still listed so the caller can
        // report it.
        if (!update.replaced) DeleteFileForce(incoming);
        updates.push_back(update);
    }
    return updates;
}

}  // namespace olva::store
