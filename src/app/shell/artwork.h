#pragma once
// Every picture of the application shell is drawn here as vector art with QPainter:
// toolbar images, tray images, the program icon and the main window's picture area.

#include <QIcon>
#include <QPixmap>

class QPainter;
class QRectF;

namespace olva {

enum class ToolImage {
    kMeasure,
    kMultiCompare,
    kLocator,
    kExplanation,
    kProgrammes,
    kCalibration,
    kRecords,
    kTransfer,
    kFunction,
    kExit,
    kSettings,
    kAbout,
};

// `number` labels the function buttons 1 ... 6; other images ignore it.
QIcon ToolIcon(ToolImage image, int number = 0);
QPixmap ToolPixmap(ToolImage image, int size, int number = 0);

// The tray images: the instrument online (green) or off-line (grey, red mark).
QIcon TrayIcon(bool online);

// The program's own icon (window, desktop entry, about box).
QIcon ProgramIcon();
QPixmap ProgramPixmap(int size);

// The picture of the main window's central area: a figure with the twenty-four source
// points and the meridian lines of hands and feet.
void PaintBodyPicture(QPainter& painter, const QRectF& area);

}  // namespace olva
