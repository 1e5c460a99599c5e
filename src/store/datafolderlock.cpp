/*
 * Gives one process at a time a data folder by taking an exclusive, non-blocking system lock on
 * olva.lock inside it, retried every 50 ms until waitMs has passed. Each lock also records its
 * folder's normalized key in a process-wide list guarded by a mutex, so HeldHere can tell that a
 * caller already holds the folder. The constructor adds the key and the destructor removes it
 * before closing the handle, so the list follows the live DataFolderLock objects. On Windows
 * LockFileEx works on a handle, elsewhere flock works on a descriptor; both travel as an intptr_t.
 * LockFailureCause turns error numbers into readable causes.
 */
#include "store/datafolderlock.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "store/fileops.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#endif

namespace olva::store {
namespace fs = std::filesystem;

namespace {

constexpr int kRetryMs = 50;

// The folders this process holds, so that a step needing the lock can tell that its caller
// already has it (a second lock of the same process would count as another holder).
std::mutex& HeldMutex() {
    // Function-local statics are built on first use, so a lock taken during static initialization
    // still finds them ready.
    static std::mutex m;
    return m;
}
std::vector<fs::path>& Held() {
    static std::vector<fs::path> held;
    return held;
}

fs::path KeyOf(const fs::path& folder) {
    std::error_code ec;
    // Resolves "." and ".." so that two spellings of one folder give the same key. When that
    // fails, the absolute, lexically normal path is used instead. A trailing separator leaves no
    // filename, and parent_path drops it: "/d/olva/" becomes "/d/olva".
    fs::path key = fs::weakly_canonical(folder, ec);
    if (ec) key = fs::absolute(folder, ec).lexically_normal();
    if (!key.has_filename()) key = key.parent_path();
    return key;
}

std::string CannotLock(const fs::path& folder, const std::string& cause) {
    return "无法锁定资料夹 " + folder.string() + "：" + cause;
}

#ifdef _WIN32
// Open (or create) the lock file; -1 when it cannot be opened.
std::intptr_t OpenLockFile(const fs::path& folder, const fs::path& file, std::string* error) {
    HANDLE h = CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE,
                           FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        *error = CannotLock(folder, "无法建立锁定档 " + file.string());
        return -1;
    }
    return reinterpret_cast<std::intptr_t>(h);
}

// 1 when locked, 0 when another holder has it.
int TryLock(std::intptr_t handle) {
    OVERLAPPED at{};
    // Locks the first byte exclusively and fails at once instead of waiting; Take's loop does the
    // waiting.
    return LockFileEx(reinterpret_cast<HANDLE>(handle),
                      LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at) != 0;
}

void CloseLockFile(std::intptr_t handle) { CloseHandle(reinterpret_cast<HANDLE>(handle)); }

void NoteHolder(std::intptr_t) {}
#else
std::intptr_t OpenLockFile(const fs::path& folder, const fs::path& file, std::string* error) {
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, kOwnerOnlyFileMode);
    if (fd < 0) {
        *error = CannotLock(folder, LockFailureCause(errno, file));
        return -1;
    }
    return fd;
}

// 1 when locked, 0 when another holder has it, else minus the system's error number.
int TryLock(std::intptr_t handle) {
    // An interrupted call is retried. EWOULDBLOCK means another holder has the lock. Any other
    // error is returned negated, so Take can tell it apart from "in use".
    while (::flock(static_cast<int>(handle), LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        return errno == EWOULDBLOCK ? 0 : -errno;
    }
    return 1;
}

void CloseLockFile(std::intptr_t handle) { ::close(static_cast<int>(handle)); }

// The holder's process number, for whoever looks at the file; the lock itself is what
// counts.
void NoteHolder(std::intptr_t handle) {
    const int fd = static_cast<int>(handle);
    const std::string pid = std::to_string(::getpid()) + "\n";
    // The file is truncated first so that a shorter number cannot leave digits of a longer,
    // earlier one behind it.
    if (::ftruncate(fd, 0) == 0) {
        [[maybe_unused]] const ssize_t written = ::pwrite(fd, pid.data(), pid.size(), 0);
    }
}
#endif

}  // namespace

DataFolderLock::DataFolderLock(std::intptr_t handle, fs::path key)
    : handle_(handle), key_(std::move(key)) {
    const std::lock_guard<std::mutex> guard(HeldMutex());
    Held().push_back(key_);
}

std::unique_ptr<DataFolderLock> DataFolderLock::Take(const fs::path& folder, int waitMs,
                                                     std::string* error, bool* inUse) {
    std::string ignored;
    if (!error) error = &ignored;
    if (inUse) *inUse = false;
    int folderError = 0;
    // The folder must exist before the lock file can be opened inside it.
    if (!CreateOwnerOnlyFolders(folder, &folderError)) {
#ifdef _WIN32
        *error = CannotLock(folder, "无法建立资料夹");
#else
        *error = CannotLock(folder, LockFailureCause(folderError, folder));
#endif
        return nullptr;
    }
    const std::intptr_t handle = OpenLockFile(folder, folder / kLockFileName, error);
    if (handle == -1) return nullptr;
    // With waitMs 0 there is one try. With waitMs 120 the tries come at 0, 50, 100 and 150 ms, and
    // the loop stops after the fourth because 150 is at least 120.
    for (int waited = 0;; waited += kRetryMs) {
        const int locked = TryLock(handle);
        if (locked == 1) {
            NoteHolder(handle);
            // Uses the same KeyOf as HeldHere, so their lookups match.
            return std::unique_ptr<DataFolderLock>(new DataFolderLock(handle, KeyOf(folder)));
        }
#ifndef _WIN32
        // Only here can TryLock report a real error. Such an error ends the attempt at once,
        // without waiting out waitMs.
        if (locked < 0) {
            CloseLockFile(handle);
            *error = CannotLock(folder, LockFailureCause(-locked, folder / kLockFileName));
            return nullptr;
        }
#endif
        if (waited >= waitMs) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(kRetryMs));
    }
    // Closing the handle here keeps a failed attempt from leaking it; inUse is set only on this
    // path.
    CloseLockFile(handle);
    if (inUse) *inUse = true;
    *error = DataFolderInUseMessage(folder);
    return nullptr;
}

// Sees only the locks of this process, not those held by other programs.
bool DataFolderLock::HeldHere(const fs::path& folder) {
    const fs::path key = KeyOf(folder);
    const std::lock_guard<std::mutex> guard(HeldMutex());
    return std::find(Held().begin(), Held().end(), key) != Held().end();
}

DataFolderLock::~DataFolderLock() {
    {
        const std::lock_guard<std::mutex> guard(HeldMutex());
        // Removes a single matching entry, so any other entry with the same key stays in the list.
        auto it = std::find(Held().begin(), Held().end(), key_);
        if (it != Held().end()) Held().erase(it);
    }
    // Closing the handle is what releases the system lock.
    CloseLockFile(handle_);
}

std::string DataFolderInUseMessage(const fs::path& folder) {
    return "资料夹 " + folder.string() +
           " 正由另一个 O.L.V.A. 使用中。\n同一个资料夹一次只能由一个 O.L.V.A. 使用，"
           "请先结束另一个 O.L.V.A.，再启动本系统。";
}

std::string LockFailureCause(int error, const fs::path& file) {
#ifdef _WIN32
    (void)error;
    return "无法建立 " + file.string();
#else
    std::string cause;
    switch (error) {
        case EACCES:
        case EPERM:
            cause = "没有写入的权限，资料夹或 " + file.filename().string() + " 是只读的";
            break;
        case EROFS:
            cause = "资料夹所在的磁盘只能读取，不能写入";
            break;
        case EISDIR:
            cause = file.string() + " 是一个资料夹，不是档案；请将它删除或改名";
            break;
        case ENOTDIR:
            cause = file.string() + " 或它上层的某一项不是资料夹";
            break;
        case ENOENT:
            cause = "资料夹不存在，也无法建立";
            break;
        case ENOSPC:
        case EDQUOT:
            cause = "磁盘空间已满";
            break;
        case ENOLCK:
        case EOPNOTSUPP:
        case ENOSYS:
            cause = "资料夹所在的文件系统不支持档案锁定";
            break;
        case ENAMETOOLONG:
            cause = "路径太长";
            break;
        default:
            cause = "系统无法打开 " + file.string();
            break;
    }
    // The system's own text for the error follows the cause, in full-width parentheses.
    return cause + "（" + std::strerror(error) + "）";
#endif
}

}  // namespace olva::store
