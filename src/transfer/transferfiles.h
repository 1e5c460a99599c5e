#pragma once
// File steps of the transfer: copying a transfer database with the system error code of a
// failed copy, and the texts a practitioner reads for those codes.
//
// The codes are the ones the practitioner's documentation lists (2 file missing, 5 read
// only or no permission, 19 write-protected, 21 no medium, 30 input/output error, 112 no
// space); this platform's errors are mapped onto them, any other error keeps its number.

#include <filesystem>
#include <string>

namespace olva::transfer {

enum class TransferDirection { kExport, kImport };

// The code of the table for an errno value of this platform (0 stays 0).
int CopyErrorCode(int errnoValue);

// Copies from onto to, replacing to. Returns 0 on success, else the code of the failure;
// a failed copy leaves no partial target behind. A new target gets fileMode (less the
// umask): by default the owner's alone, as a work copy in the data folder.
int CopyFileWithCode(const std::filesystem::path& from, const std::filesystem::path& to,
                     int fileMode = 0600);
// The permissions of a file handed to the user (the transfer file written for another
// installation): as the user's umask lets every new file be.
inline constexpr int kUserFileMode = 0644;

// The text for a failed copy's code: the fixed texts, or "数据导出错误 !! ErrorCode[n]，"
// (export) / "数据汇入错误 !! ErrorCode[n]，" (import) for any other code.
std::string CopyErrorText(int code, TransferDirection direction);

// The whole message of a failed copy: the text followed by the request to clear the problem
// and try again.
std::string CopyFailureMessage(int code, TransferDirection direction);

// Clears the read-only attribute and deletes the file and any journal the engine left
// beside it; true when nothing is left.
bool RemoveDatabaseFile(const std::filesystem::path& path);

// True when both name the same folder (links and a trailing separator do not matter).
bool SameFolder(const std::filesystem::path& a, const std::filesystem::path& b);

}  // namespace olva::transfer
