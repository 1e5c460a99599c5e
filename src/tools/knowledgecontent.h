#pragma once
// The knowledge base as kept in the repository: one YAML file per row (content/knowledge/),
// compiled with the meridian pictures into the shipped "olvaCn.mdb" by the build.

#include <filesystem>
#include <stdexcept>
#include <vector>

#include "analysis/knowledge.h"

namespace olva::tools {

// A content file that cannot be read as a row; the message names the file.
class KnowledgeContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One row: MKEY (1 ... 17) and the text fields present. Keys kept for review only
// (References, Example, Picture) are skipped; any other key is refused, so a misspelt
// field name cannot silently leave a text out.
KnowledgeRow ReadKnowledgeFile(const std::filesystem::path& file);
// Every *.yaml file of the folder, in MKEY order; two files with one key are refused.
std::vector<KnowledgeRow> ReadKnowledgeFolder(const std::filesystem::path& folder);

// Puts the picture file of each meridian row found in the folder into the row.
void AttachMeridianPictures(std::vector<KnowledgeRow>& rows, const std::filesystem::path& folder);

// Writes a fresh knowledge base at path holding the rows (texts as stored), replacing a
// file already there; the file takes its name only once it is complete.
void WriteKnowledgeDatabase(const std::filesystem::path& path,
                            const std::vector<KnowledgeRow>& rows);

}  // namespace olva::tools
