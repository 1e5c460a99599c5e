#pragma once
// One program per data folder: the program and the olva-cli commands that write hold an
// exclusive lock on a small file in the data folder for as long as they run. The operating
// system drops the lock when its holder ends in any way (a crash or kill included), so a
// lock left behind by a program that no longer runs is simply taken over.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace olva::records {

inline constexpr char kLockFileName[] = "olva.lock";

class DataFolderLock {
public:
    // Creates the data folder when needed and takes its lock, waiting up to waitMs for
    // another holder to let it go. Null when the lock could not be taken; *error then says
    // why (another program holds it, or the folder cannot be written).
    static std::unique_ptr<DataFolderLock> Take(const std::filesystem::path& folder, int waitMs,
                                                std::string* error, bool* inUse = nullptr);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

private:
    explicit DataFolderLock(std::intptr_t handle) : handle_(handle) {}
    std::intptr_t handle_;
};

// The notice of a second start on a data folder in use.
std::string DataFolderInUseMessage(const std::filesystem::path& folder);

}  // namespace olva::records
