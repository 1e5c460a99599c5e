/*
 * Writes a file through a ".part" file beside it, so the old file stays until the new one is
 * complete on the disk. WriteFileReplacing opens the partial file, lets the caller's callback fill
 * the stream, flushes, syncs with SyncToDisk and renames over the target. Every failure removes
 * the partial file and returns the reason; an exception from the callback removes it and goes on
 * to the caller.
 */
#include "store/replacingfile.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <unistd.h>
#endif

namespace olva::store {
namespace fs = std::filesystem;

fs::path PartialFileName(const fs::path& file) {
    fs::path partial = file;
    partial += ".part";
    return partial;
}

namespace {

// Asks the system to put the file's data on the disk; a disk that fills only now (delayed
// allocation) reports it here rather than after the rename.
int SyncToDisk(const fs::path& file) {
#if defined(__unix__) || defined(__APPLE__)
    const int fd = ::open(file.c_str(), O_RDONLY);
    // Returns an errno value, 0 on success; on other platforms nothing is synced and the result is
    // 0.
    if (fd < 0) return errno;
    const int error = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return error;
#else
    (void)file;
    return 0;
#endif
}

}  // namespace

bool WriteFileReplacing(const fs::path& file, const std::function<void(std::ostream&)>& write,
                        std::string* why) {
    const fs::path partial = PartialFileName(file);
    std::error_code ignored;
    const auto fail = [&](const std::string& reason) {
        fs::remove(partial, ignored);
        if (why) *why = reason;
        return false;
    };
    std::ofstream out;
    // errno is cleared so a value left by an earlier call is not reported; if open fails without
    // setting it, EACCES is reported.
    errno = 0;
    out.open(partial, std::ios::binary | std::ios::trunc);
    if (!out) return fail(std::strerror(errno != 0 ? errno : EACCES));
    try {
        write(out);
    } catch (...) {
        out.close();
        // The stream is closed before the file is removed, and the rethrow keeps the callback's
        // own exception.
        fs::remove(partial, ignored);
        throw;
    }
    errno = 0;
    out.flush();
    const int flushError = errno;
    out.close();
    // fail() after close covers failures in writing, flushing or closing; EIO is given when errno
    // said nothing.
    if (out.fail()) return fail(std::strerror(flushError != 0 ? flushError : EIO));
    if (const int error = SyncToDisk(partial); error != 0) return fail(std::strerror(error));
    std::error_code renameError;
    // On POSIX the rename replaces the target in one step, so readers see either the old file or
    // the new one.
    fs::rename(partial, file, renameError);
    if (renameError) return fail(renameError.message());
    return true;
}

}  // namespace olva::store
