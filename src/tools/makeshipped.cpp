// Build step: writes the shipped database files into the given folder.
//
//   olva-make-databases FOLDER [--programmes DIR] [--knowledge DIR [--meridian-pictures DIR]]
//
// --programmes compiles the maker's programmes of DIR (one YAML file each) into
// "olvaMCn.mdb", with a picture drawn for each. --knowledge compiles the knowledge base
// rows of DIR (one YAML file each) into "olvaCn.mdb", with the meridian pictures found in
// the pictures folder. Each file carries the content version kept in its folder's
// "VERSION" file, by which a data folder's older copy is replaced at start-up.

#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include "tools/programmecontent.h"
#include "store/contentupdate.h"
#include "tools/knowledgecontent.h"
#include "store/schema.h"
#include "store/shippeddatabases.h"

namespace {

int Usage() {
    std::cerr << "usage: olva-make-databases FOLDER [--programmes DIR] "
                 "[--knowledge DIR [--meridian-pictures DIR]]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    std::optional<std::string> programmes;
    std::optional<std::filesystem::path> knowledge;
    std::optional<std::filesystem::path> meridianPictures;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--programmes" && i + 1 < argc) {
            programmes = argv[++i];
        } else if (arg == "--knowledge" && i + 1 < argc) {
            knowledge = argv[++i];
        } else if (arg == "--meridian-pictures" && i + 1 < argc) {
            meridianPictures = argv[++i];
        } else {
            return Usage();
        }
    }
    try {
        const std::filesystem::path folder(argv[1]);
        olva::store::WriteShippedDatabases(folder);
        if (programmes) {
            olva::tools::WriteMakerDatabase(
                folder / olva::store::kMakerFile,
                olva::tools::ReadProgrammeFolder(*programmes));
            olva::store::SetContentVersion(folder / olva::store::kMakerFile,
                                             olva::store::ReadContentFolderVersion(*programmes));
        }
        if (knowledge) {
            std::vector<olva::KnowledgeRow> rows = olva::tools::ReadKnowledgeFolder(*knowledge);
            if (meridianPictures) olva::tools::AttachMeridianPictures(rows, *meridianPictures);
            olva::tools::WriteKnowledgeDatabase(folder / olva::store::kKnowledgeFile, rows);
            olva::store::SetContentVersion(folder / olva::store::kKnowledgeFile,
                                             olva::store::ReadContentFolderVersion(*knowledge));
        }
    } catch (const std::exception& e) {
        std::cerr << "olva-make-databases: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
