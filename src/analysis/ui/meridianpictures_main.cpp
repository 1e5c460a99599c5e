// Writes the twelve meridian pictures of the knowledge base into a folder (LU.png ...).
#include <QGuiApplication>
#include <cstdio>
#include <filesystem>

#include "analysis/meridianpictures.h"
#include "analysis/ui/meridianpicturepainter.h"
#include "model/meridiantable.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: olva-meridian-pictures FOLDER\n");
        return 2;
    }
    // Drawn without a display: the offscreen platform gives fonts and painting.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);
    const std::filesystem::path folder(argv[1]);
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    for (int m = 1; m <= olva::kMeridianCount; ++m) {
        const QImage image = olva::PaintMeridianPicture(olva::DescribeMeridianPicture(m));
        const std::filesystem::path path = folder / olva::MeridianPictureFileName(m);
        if (!image.save(QString::fromStdString(path.string()), "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", path.string().c_str());
            return 1;
        }
    }
    return 0;
}
