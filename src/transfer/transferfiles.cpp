/*
 * Maps this platform's errno values onto the practitioner's error codes, copies a file with one of
 * those codes as the result, and builds the message texts for a failed export or import. A copy
 * opens the source, refuses a folder, creates or truncates the target, moves the bytes across,
 * flushes them to the medium and deletes the target on any failure. The result is either a
 * complete copy or no target at all. The file also removes a database file together with its
 * journal, and compares two folder paths first by file identity, then by normalized text.
 */
#include "transfer/transferfiles.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "store/fileops.h"

namespace olva::transfer {
namespace fs = std::filesystem;

// ENOENT and ENOTDIR both mean the path leads to no file (2). The read-only and permission errors
// give 5, a missing or unready device 21, an I/O error 30 and every full-medium case 112. For
// example EDQUOT, where the platform defines it, falls with ENOSPC to 112, while an errno not
// listed here is returned unchanged as its own code.
int CopyErrorCode(int errnoValue) {
    switch (errnoValue) {
        case 0:
            return 0;
        case ENOENT:
        case ENOTDIR:
            return 2;
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR:
            return 5;
#ifdef ENOMEDIUM
        case ENOMEDIUM:
#endif
        case ENXIO:
        case ENODEV:
            return 21;
        case EIO:
            return 30;
        case ENOSPC:
#ifdef EDQUOT
        case EDQUOT:
#endif
        case EFBIG:
            return 112;
        default:
            return errnoValue;
    }
}

namespace {

// Reads and writes the whole file; errno of the first failure, 0 when all went well.
int CopyBytes(int in, int out) {
    // One 1 MiB buffer is reused for every read. A read that returns 0 is end of file and ends the
    // copy with 0.
    std::vector<char> buffer(1 << 20);
    for (;;) {
        ssize_t n = ::read(in, buffer.data(), buffer.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (n == 0) return 0;
        // A write may take fewer bytes than asked, so this loop advances by what was written until
        // all n bytes of the chunk are out. A write interrupted by a signal is retried.
        for (ssize_t done = 0; done < n;) {
            ssize_t w = ::write(out, buffer.data() + done, static_cast<size_t>(n - done));
            if (w < 0) {
                if (errno == EINTR) continue;
                return errno;
            }
            done += w;
        }
    }
}

}  // namespace

int CopyFileWithCode(const fs::path& from, const fs::path& to, int fileMode) {
    int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return CopyErrorCode(errno);
    struct stat info {};
    // A folder can be opened for reading, so it is refused here as EISDIR (code 5) before the
    // target is truncated.
    if (::fstat(in, &info) == 0 && S_ISDIR(info.st_mode)) {
        ::close(in);
        return CopyErrorCode(EISDIR);
    }
    int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC,
                     static_cast<mode_t>(fileMode));
    if (out < 0) {
        // errno is saved before close, which may overwrite it.
        int e = errno;
        ::close(in);
        return CopyErrorCode(e);
    }
    int e = CopyBytes(in, out);
    // A removable disk reports a full medium or a write fault only when the data reach it.
    if (e == 0 && ::fsync(out) != 0 && errno != EINVAL && errno != EROFS) e = errno;
    // A failure at close counts only when nothing failed before, so the first error is the one
    // reported.
    if (::close(out) != 0 && e == 0) e = errno;
    ::close(in);
    if (e != 0) {
        std::error_code ec;
        // Removal errors go into ec and are ignored; the code returned is still the copy's own.
        fs::remove(to, ec);
        return CopyErrorCode(e);
    }
    return 0;
}

// A code without a fixed text gets a direction prefix instead: code 13 on import gives the import
// prefix, then ErrorCode[13], then the closing comma.
std::string CopyErrorText(int code, TransferDirection direction) {
    switch (code) {
        case 2:
            return "来源的档案数据不存在 !!";
        case 5:
            return "磁盘或档案是只读格式 !!";
        case 19:
            return "磁盘片写保护 !!";
        case 21:
            return "磁盘驱动器尚未准备妥当，或没有磁盘 !!";
        case 30:
        case 31:
        case 32:
            return "无法读取指定装置，或磁盘格式化错误 !!";
        case 112:
            return "磁盘容量不足 !!";
        default:
            return std::string(direction == TransferDirection::kExport ? "数据导出错误 !! ErrorCode["
                                                                       : "数据汇入错误 !! ErrorCode[") +
                   std::to_string(code) + "]，";
    }
}

std::string CopyFailureMessage(int code, TransferDirection direction) {
    // The request to retry is chosen by the same direction as the text before it.
    return CopyErrorText(code, direction) + (direction == TransferDirection::kExport
                                                 ? " 请排除问题后重新导出数据。"
                                                 : " 请排除问题后重新汇入数据。");
}

bool RemoveDatabaseFile(const fs::path& path) {
    // The journal name is the database path with -journal appended, e.g. data.db becomes
    // data.db-journal.
    fs::path journal = path;
    journal += "-journal";
    // The journal goes first: one left beside a later file of the same name would be
    // played back into it.
    store::DeleteFileForce(journal);
    // Only the database file's own removal decides the result; a journal that could not be deleted
    // is not reported.
    return store::DeleteFileForce(path);
}

namespace {

fs::path Normal(const fs::path& p) {
    std::error_code ec;
    // weakly_canonical resolves links only in the part of the path that exists and keeps the rest
    // as text. Trailing separators are then stripped, keeping a lone root slash, so /media/usb/
    // and /media/usb compare equal.
    fs::path n = fs::weakly_canonical(fs::absolute(p, ec), ec).lexically_normal();
    std::string s = n.string();
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

}  // namespace

bool SameFolder(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    // equivalent compares the identity of two existing files. When either path is missing it
    // reports through ec and returns false, and the normalized texts decide.
    if (fs::equivalent(a, b, ec)) return true;
    return Normal(a) == Normal(b);
}

}  // namespace olva::transfer
