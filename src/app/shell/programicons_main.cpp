// Writes the program's icon as PNG files into FOLDER/<size>x<size>/apps/olva.png, in the
// sizes desktops look for in the hicolor theme, drawn as the window icon is drawn.
#include <QGuiApplication>
#include <QPixmap>
#include <QString>
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/shell/artwork.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: olva-program-icons FOLDER\n");
        return 2;
    }
    // Drawn without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);
    const std::filesystem::path folder(argv[1]);
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const std::string side = std::to_string(size);
        const std::filesystem::path apps = folder / (side + "x" + side) / "apps";
        std::error_code ec;
        std::filesystem::create_directories(apps, ec);
        const std::filesystem::path path = apps / "olva.png";
        if (!olva::ProgramPixmap(size).save(QString::fromStdString(path.string()), "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", path.string().c_str());
            return 1;
        }
    }
    return 0;
}
