#pragma once
// Files the user exports (CSV) are written under a temporary name beside their final name,
// flushed to the disk and checked, and only then renamed over the old file: a full disk, a
// folder that cannot be written or an error while the text is produced leaves the old file
// as it was and no temporary file behind.

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

namespace olva::store {

// The temporary name a file is written under: the name with ".part" added.
std::filesystem::path PartialFileName(const std::filesystem::path& file);

// Runs `write` on a stream into the temporary file, then puts the file in place. Returns
// false when the file could not be written (why, in the system's words, into *why); an
// exception from `write` removes the temporary file and goes on to the caller.
bool WriteFileReplacing(const std::filesystem::path& file,
                        const std::function<void(std::ostream&)>& write,
                        std::string* why = nullptr);

}  // namespace olva::store
