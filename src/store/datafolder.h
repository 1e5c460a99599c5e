#pragma once
// The data folder: where it lies, where the files shipped with the program are, and
// putting the shipped files into the data folder when they are missing there. A file
// already in the data folder is never replaced.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace olva::store {

// "c:\torvix\olva\" on Windows; elsewhere ~/.local/share/torvix/olva/.
std::filesystem::path DefaultDataFolder();

// The value of "--data-dir DIR" or "--data-dir=DIR" among the arguments; nothing when
// absent. Throws std::invalid_argument when the option has no value.
std::optional<std::filesystem::path> DataDirArgument(const std::vector<std::string>& args);
// The arguments without any "--data-dir" option.
std::vector<std::string> WithoutDataDirArgument(const std::vector<std::string>& args);

// The folder of the shipped files: beside an installed program (../share/olva), else the
// build tree's share folder, else the installed share folder the build was made for.
std::filesystem::path ShippedDataFolder();

struct ShippedCopyResult {
    std::vector<std::filesystem::path> copied;  // relative to the data folder
    std::vector<std::filesystem::path> failed;
    bool folderCreated = false;
    bool folderMissing = false;  // the data folder could not be created
};

// Makes the data folder, its backup folder and the files directly in either readable and
// writable by the owner only (0700 / 0600); the pictures folder is left as it is.
void RestrictDataFolderToOwner(const std::filesystem::path& dataFolder);

// Creates the data folder when needed (the owner's alone) and copies into it every shipped file (subfolders
// included) that it lacks.
ShippedCopyResult CopyShippedFiles(const std::filesystem::path& shippedFolder,
                                   const std::filesystem::path& dataFolder);

}  // namespace olva::store
