/*
 * Wraps the file-system steps the store takes on database files: existence checks, renames that
 * refuse to overwrite, copies that survive a crash, forced deletes, owner-only folders and
 * permissions, and the SQLite URI of a file. CopyNoReplace builds on RenameNoReplace: it writes to
 * a ".part" name, syncs, then renames without replacing. Errors are caught in std::error_code or
 * errno and reported as bool; CreateOwnerOnlyFolders also hands back errno.
 */
#include "store/fileops.h"

#include <cctype>

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <system_error>

namespace olva::store {
namespace fs = std::filesystem;

bool FileExists(const fs::path& path) {
    std::error_code ec;
    // An error while checking, such as a folder that cannot be searched, counts as not existing.
    return fs::exists(path, ec);
}

bool RenameNoReplace(const fs::path& from, const fs::path& to) {
    if (!FileExists(from)) return false;
#ifdef RENAME_NOREPLACE
    // With RENAME_NOREPLACE the existence check and the rename are one atomic step, so no other
    // process can create the target in between.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return true;
    }
    // Only EINVAL and ENOSYS, where the kernel or file system lacks the flag, lead to the
    // fallback; any other failure, EEXIST included, is final.
    if (errno != EINVAL && errno != ENOSYS) return false;
#endif
    // A file system without the no-replace rename: check first.
    if (FileExists(to)) return false;
    std::error_code ec;
    fs::rename(from, to, ec);
    return !ec;
}

bool RenameReplacing(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    fs::rename(from, to, ec);
    return !ec;
}

bool CopyNoReplace(const fs::path& from, const fs::path& to) {
    if (FileExists(to) || !fs::is_regular_file(from)) return false;
    fs::path temp = to;
    temp += ".part";
    std::error_code ec;
    // A ".part" left by an earlier failed copy is cleared first; overwrite_existing also covers
    // one that could not be removed.
    fs::remove(temp, ec);
    if (!fs::copy_file(from, temp, fs::copy_options::overwrite_existing, ec) || ec) {
        fs::remove(temp, ec);
        return false;
    }
    // The copy reaches the disk before it takes its name, so a crash never leaves a
    // half-written file under the real name.
    int fd = ::open(temp.c_str(), O_RDONLY);
    if (fd >= 0) {
        ::fchmod(fd, kOwnerOnlyFileMode);
        ::fsync(fd);
        ::close(fd);
    }
    if (!RenameNoReplace(temp, to)) {
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

bool DeleteFileForce(const fs::path& path) {
    std::error_code ec;
    if (!fs::exists(path, ec)) return true;
    // Owner write is added first so a read-only file can be removed; a failure in either step
    // shows only in the final existence test.
    fs::permissions(path, fs::perms::owner_write, fs::perm_options::add, ec);
    fs::remove(path, ec);
    // A path that was absent from the start also counts as deleted.
    return !fs::exists(path, ec);
}

bool CreateOwnerOnlyFolders(const fs::path& folder, int* error) {
    int ignored = 0;
    if (!error) error = &ignored;
    *error = 0;
    fs::path built;
    // Each prefix is created in turn: for /a/b the calls are "/", "/a", "/a/b", and the root gives
    // EEXIST. The empty element a trailing separator yields is skipped.
    for (const fs::path& part : folder.lexically_normal()) {
        if (part.empty()) continue;
        built /= part;
        // EEXIST passes whether the entry is a folder or a file, so the stat below confirms that a
        // folder is really there.
        if (::mkdir(built.c_str(), 0700) != 0 && errno != EEXIST) {
            *error = errno;
            return false;
        }
    }
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0) {
        *error = errno;
        return false;
    }
    if (!S_ISDIR(info.st_mode)) {
        *error = ENOTDIR;
        return false;
    }
    return true;
}

bool RestrictToOwner(const fs::path& path) {
    std::error_code ec;
    // Bits are only removed, so the owner's own permissions stay as they were.
    fs::permissions(path, fs::perms::group_all | fs::perms::others_all, fs::perm_options::remove,
                    ec);
    return !ec;
}

std::string DatabaseFileUri(const std::filesystem::path& file, bool readOnly) {
    std::string uri = "file:";
    static const char kHex[] = "0123456789ABCDEF";
    // The path is made absolute first. A space (0x20) becomes %20, each byte of a multibyte UTF-8
    // character is escaped on its own, and '?' and '#' are escaped so they cannot start the query
    // part.
    for (unsigned char c : std::filesystem::absolute(file).string()) {
        if (std::isalnum(c) || c == '/' || c == '.' || c == '_' || c == '-') {
            uri.push_back(static_cast<char>(c));
        } else {
            uri += {'%', kHex[c >> 4], kHex[c & 15]};
        }
    }
    // When the engine opens this as a URI, mode=rw opens an existing file without creating it, so
    // a missing database fails to open instead of appearing empty.
    uri += readOnly ? "?mode=ro" : "?mode=rw";
    return uri;
}

}  // namespace olva::store
