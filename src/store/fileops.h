#pragma once
// File operations of the record store, used only on files that no connection holds.
// Renames and copies that would replace an existing file fail instead, and a copy never
// leaves a half-written target: it is written under a temporary name and renamed.

#include <filesystem>
#include <string>

namespace olva::store {

bool FileExists(const std::filesystem::path& path);
// Fails (false) when the target exists or the rename fails.
bool RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to);
// Replaces the target when it exists (an atomic rename on this platform).
bool RenameReplacing(const std::filesystem::path& from, const std::filesystem::path& to);
// Fails (false) when the target exists or the copy fails. The copy is the owner's alone.
bool CopyNoReplace(const std::filesystem::path& from, const std::filesystem::path& to);
// Clears the read-only attribute, then deletes; false when the file is still there.
bool DeleteFileForce(const std::filesystem::path& path);

// The permissions of a new file the program writes into the data folder: the owner's alone.
inline constexpr int kOwnerOnlyFileMode = 0600;

// Creates the folder, and every missing folder above it, readable by the owner only (0700);
// a folder that exists keeps its permissions. False when the folder is not there afterwards,
// with the system's error number in *error.
bool CreateOwnerOnlyFolders(const std::filesystem::path& folder, int* error = nullptr);
// Takes every permission of group and others off a file or folder (0644 becomes 0600,
// 0755 becomes 0700); false when the permissions could not be changed.
bool RestrictToOwner(const std::filesystem::path& path);

// The engine's URI of a database file, read only or read-write; every byte of the path
// that could be read as URI syntax is written as %XX.
std::string DatabaseFileUri(const std::filesystem::path& file, bool readOnly);

}  // namespace olva::store
