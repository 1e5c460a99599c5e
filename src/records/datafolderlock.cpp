#include "records/datafolderlock.h"

#include <chrono>
#include <cstdint>
#include <system_error>
#include <thread>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#endif

namespace olva::records {
namespace fs = std::filesystem;

namespace {

constexpr int kRetryMs = 50;

#ifdef _WIN32
// Open (or create) the lock file; -1 when it cannot be opened.
std::intptr_t OpenLockFile(const fs::path& file, std::string* error) {
    HANDLE h = CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE,
                           FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        *error = "无法建立锁定档 " + file.string();
        return -1;
    }
    return reinterpret_cast<std::intptr_t>(h);
}

bool TryLock(std::intptr_t handle) {
    OVERLAPPED at{};
    return LockFileEx(reinterpret_cast<HANDLE>(handle),
                      LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at) != 0;
}

void CloseLockFile(std::intptr_t handle) { CloseHandle(reinterpret_cast<HANDLE>(handle)); }

void NoteHolder(std::intptr_t) {}
#else
std::intptr_t OpenLockFile(const fs::path& file, std::string* error) {
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        *error = "无法建立锁定档 " + file.string() + "：" + std::strerror(errno);
        return -1;
    }
    return fd;
}

bool TryLock(std::intptr_t handle) {
    return ::flock(static_cast<int>(handle), LOCK_EX | LOCK_NB) == 0;
}

void CloseLockFile(std::intptr_t handle) { ::close(static_cast<int>(handle)); }

// The holder's process number, for whoever looks at the file; the lock itself is what
// counts.
void NoteHolder(std::intptr_t handle) {
    const int fd = static_cast<int>(handle);
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) == 0) {
        [[maybe_unused]] const ssize_t written = ::pwrite(fd, pid.data(), pid.size(), 0);
    }
}
#endif

}  // namespace

std::unique_ptr<DataFolderLock> DataFolderLock::Take(const fs::path& folder, int waitMs,
                                                     std::string* error, bool* inUse) {
    std::string ignored;
    if (!error) error = &ignored;
    if (inUse) *inUse = false;
    std::error_code ec;
    fs::create_directories(folder, ec);
    const std::intptr_t handle = OpenLockFile(folder / kLockFileName, error);
    if (handle == -1) return nullptr;
    for (int waited = 0;; waited += kRetryMs) {
        if (TryLock(handle)) {
            NoteHolder(handle);
            return std::unique_ptr<DataFolderLock>(new DataFolderLock(handle));
        }
        if (waited >= waitMs) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(kRetryMs));
    }
    CloseLockFile(handle);
    if (inUse) *inUse = true;
    *error = DataFolderInUseMessage(folder);
    return nullptr;
}

DataFolderLock::~DataFolderLock() { CloseLockFile(handle_); }

std::string DataFolderInUseMessage(const fs::path& folder) {
    return "资料夹 " + folder.string() +
           " 正由另一个 O.L.V.A. 使用中。\n同一个资料夹一次只能由一个 O.L.V.A. 使用，"
           "请先结束另一个 O.L.V.A.，再启动本系统。";
}

}  // namespace olva::records
