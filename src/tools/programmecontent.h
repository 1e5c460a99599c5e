#pragma once
// The maker's programmes as kept in the repository: one YAML file per programme under
// content/programmes/, compiled into "olvaMCn.mdb" at build time with a picture drawn for
// each. Keys that are no database fields (Picture, Example, References) are read for the
// picture and the tests only.

#include <array>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "analysis/programmematching.h"
#include "model/pointindex.h"

namespace olva::tools {

// A file that cannot be read or lacks what a programme needs; names the file.
class ContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A measurement that shows the programme's pattern.
struct ProgrammeExample {
    bool male = true;
    int age = 0;  // years at the measurement; 0: no birth date given
    std::array<double, kPointCount> values{};
};

struct ProgrammeContent {
    std::filesystem::path file;
    TherapyProgramme programme;            // ProNo, ProName, ProData, advice, conditions
    std::vector<std::string> pictureMeridians;  // codes such as "LR"
    std::optional<ProgrammeExample> example;
};

ProgrammeContent ReadProgrammeFile(const std::filesystem::path& file);
// Every *.yaml file of the folder, in file-name order; an empty list for a missing folder.
std::vector<ProgrammeContent> ReadProgrammeFolder(const std::filesystem::path& folder);

// Writes "olvaMCn.mdb" with the programmes, their condition rows and their pictures,
// replacing a file already there once the new one is complete. Programme numbers must
// be unique.
void WriteMakerDatabase(const std::filesystem::path& path,
                        const std::vector<ProgrammeContent>& programmes);

}  // namespace olva::tools
