#pragma once
// File operations of the record store, used only on files that no connection holds.
// Renames and copies that would replace an existing file fail instead, and a copy never
// leaves a half-written target: it is written under a temporary name and renamed.

#include <filesystem>

namespace olva::records {

bool FileExists(const std::filesystem::path& path);
// Fails (false) when the target exists or the rename fails.
bool RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to);
// Replaces the target when it exists (an atomic rename on this platform).
bool RenameReplacing(const std::filesystem::path& from, const std::filesystem::path& to);
// Fails (false) when the target exists or the copy fails.
bool CopyNoReplace(const std::filesystem::path& from, const std::filesystem::path& to);
// Clears the read-only attribute, then deletes; false when the file is still there.
bool DeleteFileForce(const std::filesystem::path& path);

}  // namespace olva::records
