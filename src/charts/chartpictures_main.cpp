// Writes the four chart background pictures into <folder>/DATA/.
#include <filesystem>
#include <iostream>

#include "charts/backgroundpicture.h"

int main(int argc, char** argv) {
    // Exactly one argument, the folder, is accepted. Anything else prints the usage and exits with
    // 2.
    if (argc != 2) {
        std::cerr << "usage: olva-chart-pictures FOLDER\n";
        return 2;
    }
    std::error_code ec;
    // The error-code overload keeps a failure from throwing, and that failure is not checked here.
    std::filesystem::create_directories(std::filesystem::path(argv[1]) / "DATA", ec);
    for (olva::BackgroundPicture picture : olva::kAllBackgroundPictures) {
        std::string error;
        // Stops at the first picture that cannot be written, printing the writer's error and
        // exiting with 1. Pictures written before it stay.
        if (!olva::WriteBitmapFile(olva::BackgroundPicturePath(argv[1], picture),
                                   olva::DrawBackgroundPicture(picture), &error)) {
            std::cerr << error << "\n";
            return 1;
        }
    }
    return 0;
}
