// Build step: writes the shipped database files into the given folder.

#include <exception>
#include <iostream>

#include "records/shippeddatabases.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: olva-make-databases FOLDER\n";
        return 2;
    }
    try {
        olva::records::WriteShippedDatabases(argv[1]);
    } catch (const std::exception& e) {
        std::cerr << "olva-make-databases: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
