// Writes the 72 point pictures of the measuring window into <folder>/DATA/.
#include <QGuiApplication>
#include <cstdio>
#include <filesystem>

#include "measuring/pointpictures.h"
#include "measuring/ui/pointpicturepainter.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: olva-point-pictures FOLDER\n");
        return 2;
    }
    // Drawn without a display: the offscreen platform gives fonts and painting.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);
    const std::filesystem::path folder(argv[1]);
    std::error_code ec;
    std::filesystem::create_directories(folder / "DATA", ec);
    using olva::PictureKind;
    for (PictureKind kind : {PictureKind::kPhoto, PictureKind::kDrawing, PictureKind::kComposite}) {
        for (int point = 1; point <= 24; ++point) {
            const QImage image =
                olva::measuring::PaintPointPicture(olva::measuring::DescribePointPicture(point), kind);
            const std::filesystem::path path = olva::measuring::PointPicturePath(folder, kind, point);
            if (!image.save(QString::fromStdString(path.string()), "BMP")) {
                std::fprintf(stderr, "cannot write %s\n", path.string().c_str());
                return 1;
            }
        }
    }
    return 0;
}
