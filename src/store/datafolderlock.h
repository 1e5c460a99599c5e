#pragma once
// One program per data folder: the program and the olva-cli commands that open its
// databases hold an exclusive lock on a small file in the data folder for as long as they
// run. The operating system drops the lock when its holder ends in any way (a crash or kill
// included), so a lock left behind by a program that no longer runs is simply taken over.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace olva::store {

inline constexpr char kLockFileName[] = "olva.lock";

class DataFolderLock {
public:
    // Creates the data folder when needed (the owner's alone) and takes its lock, waiting up
    // to waitMs for another holder to let it go. Null when the lock could not be taken;
    // *error then says why: another program holds it, or the cause that kept the lock from
    // being taken (a read-only folder, an olva.lock that is a folder, ...).
    static std::unique_ptr<DataFolderLock> Take(const std::filesystem::path& folder, int waitMs,
                                                std::string* error, bool* inUse = nullptr);
    // True while a lock of this process holds the folder.
    static bool HeldHere(const std::filesystem::path& folder);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

private:
    DataFolderLock(std::intptr_t handle, std::filesystem::path key);
    std::intptr_t handle_;
    std::filesystem::path key_;
};

// The notice of a second start on a data folder in use.
std::string DataFolderInUseMessage(const std::filesystem::path& folder);

// The cause of a failed lock, in words: the system's error number when opening or locking
// the lock file (file the lock file's path).
std::string LockFailureCause(int error, const std::filesystem::path& file);

}  // namespace olva::store
