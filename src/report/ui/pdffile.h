#pragma once
// The file side of writing a PDF: the temporary name it is written under beside its final
// name, the leftovers of a report whose program was ended, and the check that the file the
// PDF writer produced is whole before it takes the final name. The writer itself does not
// say when the disk refused its bytes, so the file is read back instead.

#include <filesystem>
#include <string>

namespace olva {

// FILE + ".part" + the process number.
std::filesystem::path PartialPdfName(const std::filesystem::path& file, long process);

// Removes FILE.part<N> beside the file for every N that is no running process (the report
// of a program that was ended); the file of a report still being written stays.
void RemoveStalePartialPdfs(const std::filesystem::path& file);

// Empty when the file is a whole PDF on the disk: its data reached the disk, it begins with
// "%PDF-", ends with its cross-reference offset and "%%EOF", and every object the table
// lists stands at its offset. Otherwise why not, in a few words.
std::string CheckPdfComplete(const std::filesystem::path& file);

}  // namespace olva
