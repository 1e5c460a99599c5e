// Build step: writes the shipped database files into the given folder.
//
//   olva-make-databases FOLDER [--programmes DIR]
//
// --programmes compiles the maker's programmes of DIR (one YAML file each) into
// "olvaMCn.mdb", with a picture drawn for each.

#include <exception>
#include <iostream>
#include <optional>
#include <string>

#include "programmes/programmecontent.h"
#include "records/schema.h"
#include "records/shippeddatabases.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: olva-make-databases FOLDER [--programmes DIR]\n";
        return 2;
    }
    std::optional<std::string> programmes;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--programmes" && i + 1 < argc) {
            programmes = argv[++i];
        } else {
            std::cerr << "usage: olva-make-databases FOLDER [--programmes DIR]\n";
            return 2;
        }
    }
    try {
        olva::records::WriteShippedDatabases(argv[1]);
        if (programmes) {
            olva::programmes::WriteMakerDatabase(
                std::filesystem::path(argv[1]) / olva::records::kMakerFile,
                olva::programmes::ReadProgrammeFolder(*programmes));
        }
    } catch (const std::exception& e) {
        std::cerr << "olva-make-databases: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
