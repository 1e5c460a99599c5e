/*
 * Finds the data folder and the folder of shipped files, reads and strips the "--data-dir" option
 * from the command-line arguments, limits the data and backup folders to their owner, and fills
 * the data folder with shipped files it lacks. The argument helpers are independent of each other.
 * CopyShippedFiles creates the data folder before it copies. RestrictDataFolderToOwner touches
 * only the files directly in each folder.
 */
#include "store/datafolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <system_error>

#include "store/backups.h"
#include "store/fileops.h"

namespace olva::store {
namespace fs = std::filesystem;

fs::path DefaultDataFolder() {
#ifdef _WIN32
    return fs::path("c:\\torvix\\olva\\");
#else
    // HOME wins when it is set and not empty; otherwise the password entry's home folder is used,
    // and failing that the working folder. The trailing "" makes the path end with a separator,
    // like the Windows path.
    const char* home = std::getenv("HOME");
    std::string base;
    if (home && *home) {
        base = home;
    } else if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) {
        base = pw->pw_dir;
    } else {
        base = ".";
    }
    return fs::path(base) / ".local" / "share" / "torvix" / "olva" / "";
#endif
}

std::optional<fs::path> DataDirArgument(const std::vector<std::string>& args) {
    std::optional<fs::path> result;
    // A later occurrence replaces an earlier one, so the last option wins: {"--data-dir", "a",
    // "--data-dir=b"} gives "b".
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--data-dir") {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                throw std::invalid_argument("--data-dir needs a folder");
            }
            result = fs::path(args[++i]);
        } else if (a.rfind("--data-dir=", 0) == 0) {
            // 11 is the length of "--data-dir=", so a bare "--data-dir=" has no value.
            if (a.size() == 11) throw std::invalid_argument("--data-dir needs a folder");
            result = fs::path(a.substr(11));
        }
    }
    return result;
}

std::vector<std::string> WithoutDataDirArgument(const std::vector<std::string>& args) {
    std::vector<std::string> rest;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--data-dir") {
            // Skips the option together with its value. A trailing "--data-dir" with no value just
            // ends the loop: unlike DataDirArgument, this never throws.
            ++i;
        } else if (args[i].rfind("--data-dir=", 0) != 0) {
            rest.push_back(args[i]);
        }
    }
    return rest;
}

fs::path ShippedDataFolder() {
    std::error_code ec;
    // From "/x/bin/olva" the candidate is "/x/share/olva". Where /proc is missing, ec is set and
    // the build-time folders are tried.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        fs::path beside = exe.parent_path().parent_path() / "share" / "olva";
        if (fs::is_directory(beside, ec)) return beside;
    }
#ifdef OLVA_SHARE_BUILD_DIR
    if (fs::is_directory(OLVA_SHARE_BUILD_DIR, ec)) return fs::path(OLVA_SHARE_BUILD_DIR);
#endif
#ifdef OLVA_SHARE_INSTALL_DIR
    return fs::path(OLVA_SHARE_INSTALL_DIR);
#else
    return fs::path("/usr/share/olva");
#endif
}

void RestrictDataFolderToOwner(const fs::path& dataFolder) {
    for (const fs::path& folder : {dataFolder, BackupFolder(dataFolder)}) {
        std::error_code ec;
        if (!fs::is_directory(folder, ec)) continue;
        RestrictToOwner(folder);
        // Any error ends the walk quietly.
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            if (it->is_regular_file(ec)) RestrictToOwner(it->path());
        }
    }
}

ShippedCopyResult CopyShippedFiles(const fs::path& shippedFolder, const fs::path& dataFolder) {
    ShippedCopyResult result;
    std::error_code ec;
    if (!fs::is_directory(dataFolder, ec)) {
        result.folderCreated = CreateOwnerOnlyFolders(dataFolder);
        // Checked again after the attempt: folderCreated records what the helper reported, and
        // folderMissing is set only when no folder is there.
        if (!fs::is_directory(dataFolder, ec)) {
            result.folderMissing = true;
            return result;
        }
    }
    // A missing shipped folder gives an empty result, not an error.
    if (!fs::is_directory(shippedFolder, ec)) return result;
    for (auto it = fs::recursive_directory_iterator(shippedFolder, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        fs::path relative = fs::relative(it->path(), shippedFolder, ec);
        fs::path target = dataFolder / relative;
        // A file already present is never replaced; only a failed copy lands in failed.
        if (FileExists(target)) continue;
        fs::create_directories(target.parent_path(), ec);
        if (CopyNoReplace(it->path(), target)) {
            result.copied.push_back(relative);
        } else {
            result.failed.push_back(relative);
        }
    }
    return result;
}

}  // namespace olva::store
