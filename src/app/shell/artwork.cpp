/*
 * Draws the program's tool icons, tray icon and program picture in code with QPainter. Each public
 * function fills a transparent square pixmap, scales the painter by size/48 and calls a drawing
 * routine that works on a 48 by 48 grid, so one drawing serves every pixel size. The icon
 * functions gather several such pixmaps of fixed sizes into a QIcon. PaintBodyPicture instead
 * draws into the caller's painter and area, and saves and restores the painter's state around its
 * work.
 */
#include "app/shell/artwork.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <array>

namespace olva {
namespace {

// All tool images are drawn on a 48 x 48 grid and scaled to the requested size.
constexpr double kGrid = 48.0;

// A shared palette, so the same colours recur across the images.
const QColor kInk(40, 52, 70);
const QColor kTeal(0, 128, 128);
const QColor kJade(46, 160, 110);
const QColor kCinnabar(200, 56, 40);
const QColor kGold(222, 170, 40);
const QColor kSky(52, 120, 200);

// Round caps and joins; the width is in grid units and scales with the image, so 2.5 units at 24
// pixels are 1.25 pixels.
QPen InkPen(double width = 2.5, QColor colour = kInk) {
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void DrawMeasure(QPainter& p) {
    // A probe touching a point, with rings of current around the tip.
    p.setPen(InkPen(2.0, kTeal));
    p.setBrush(Qt::NoBrush);
    // Two rings and a red dot centred at (14, 34), just beside the probe's tip at (16, 32).
    p.drawEllipse(QPointF(14, 34), 10, 10);
    p.drawEllipse(QPointF(14, 34), 5, 5);
    p.setBrush(kCinnabar);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(14, 34), 2.5, 2.5);
    QPainterPath probe;
    probe.moveTo(16, 32);
    probe.lineTo(36, 8);
    probe.lineTo(42, 13);
    probe.lineTo(19, 35);
    probe.closeSubpath();
    QLinearGradient body(30, 8, 40, 20);
    body.setColorAt(0, QColor(240, 240, 240));
    body.setColorAt(1, QColor(150, 160, 175));
    p.setBrush(body);
    p.setPen(InkPen(1.5));
    p.drawPath(probe);
    p.setPen(InkPen(2.0, kGold));
    p.drawLine(QPointF(39, 10), QPointF(45, 4));
}

void DrawMultiCompare(QPainter& p) {
    const std::array<QColor, 3> colours{kSky, kJade, kCinnabar};
    // Heights count up from the x axis at y = 43, so a height of 18 gives y = 25.
    const std::array<std::array<int, 4>, 3> heights{{{18, 28, 14, 24}, {24, 16, 30, 20}, {12, 22, 20, 32}}};
    p.setPen(InkPen(2.0));
    p.drawLine(QPointF(5, 43), QPointF(44, 43));
    p.drawLine(QPointF(5, 43), QPointF(5, 5));
    for (int series = 0; series < 3; ++series) {
        QPainterPath line;
        for (int i = 0; i < 4; ++i) {
            // Points sit 10.5 units apart, at x = 10, 20.5, 31 and 41.5, inside the axis that ends
            // at 44.
            QPointF pt(10 + i * 10.5, 43 - heights[series][i]);
            if (i == 0) line.moveTo(pt);
            else line.lineTo(pt);
        }
        p.setPen(InkPen(2.5, colours[series]));
        p.setBrush(Qt::NoBrush);
        p.drawPath(line);
        p.setBrush(colours[series]);
        p.setPen(Qt::NoPen);
        // The dots are drawn after each series' line so they sit on top of it; pen and brush are
        // set again for each series.
        for (int i = 0; i < 4; ++i) p.drawEllipse(QPointF(10 + i * 10.5, 43 - heights[series][i]), 2.2, 2.2);
    }
}

void DrawLocator(QPainter& p) {
    p.setBrush(Qt::NoBrush);
    p.setPen(InkPen(2.5, kCinnabar));
    p.drawEllipse(QPointF(24, 24), 16, 16);
    p.setPen(InkPen(2.0, kInk));
    p.drawEllipse(QPointF(24, 24), 8, 8);
    // The four cross-hair ticks run in from the edges, cross the outer ring and stop 3 units short
    // of the inner ring, whose radius of 8 reaches x and y 16 and 32.
    for (auto [x1, y1, x2, y2] : std::array<std::array<double, 4>, 4>{
             {{24, 2, 24, 13}, {24, 35, 24, 46}, {2, 24, 13, 24}, {35, 24, 46, 24}}}) {
        p.drawLine(QPointF(x1, y1), QPointF(x2, y2));
    }
    p.setBrush(kCinnabar);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(24, 24), 3, 3);
}

void DrawExplanation(QPainter& p) {
    // An open book with a meridian line on its right page.
    QPainterPath left, right;
    // Both pages start at the spine's top (24, 12) and end at its foot (24, 42).
    left.moveTo(24, 12);
    left.cubicTo(16, 7, 8, 8, 3, 10);
    left.lineTo(3, 40);
    left.cubicTo(8, 38, 16, 38, 24, 42);
    left.closeSubpath();
    right.moveTo(24, 12);
    right.cubicTo(32, 7, 40, 8, 45, 10);
    right.lineTo(45, 40);
    right.cubicTo(40, 38, 32, 38, 24, 42);
    right.closeSubpath();
    p.setPen(InkPen(2.0));
    p.setBrush(QColor(255, 250, 235));
    p.drawPath(left);
    p.drawPath(right);
    p.setPen(InkPen(1.2, QColor(150, 150, 150)));
    // Four grey text lines on the left page, 5.5 apart, at y = 17, 22.5, 28 and 33.5.
    for (int i = 0; i < 4; ++i) p.drawLine(QPointF(8, 17 + i * 5.5), QPointF(20, 17 + i * 5.5));
    p.setPen(InkPen(2.0, kCinnabar));
    QPainterPath meridian;
    meridian.moveTo(29, 33);
    meridian.cubicTo(33, 26, 36, 28, 40, 16);
    p.setBrush(Qt::NoBrush);
    p.drawPath(meridian);
    p.setBrush(kCinnabar);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(29, 33), 2, 2);
    p.drawEllipse(QPointF(40, 16), 2, 2);
}

void DrawProgrammes(QPainter& p) {
    // A clipboard with ticked conditions.
    p.setPen(InkPen(2.0));
    p.setBrush(QColor(250, 245, 230));
    p.drawRoundedRect(QRectF(8, 7, 32, 38), 3, 3);
    p.setBrush(kGold);
    p.drawRoundedRect(QRectF(17, 3, 14, 8), 2, 2);
    for (int i = 0; i < 3; ++i) {
        // Rows at y = 19, 28 and 37; each tick dips 3 units below its row and rises 3 above it.
        const double y = 19 + i * 9;
        p.setPen(InkPen(2.2, kJade));
        p.drawLine(QPointF(12, y), QPointF(15, y + 3));
        p.drawLine(QPointF(15, y + 3), QPointF(20, y - 3));
        p.setPen(InkPen(1.8, kInk));
        p.drawLine(QPointF(23, y), QPointF(35, y));
    }
}

void DrawCalibration(QPainter& p) {
    // A dial with its scale and needle.
    p.setPen(InkPen(2.0));
    p.setBrush(QColor(245, 248, 252));
    p.drawEllipse(QPointF(24, 26), 19, 19);
    // Saved before the translation so the centre dot below is drawn on the untranslated grid.
    p.save();
    p.translate(24, 26);
    for (int i = 0; i <= 8; ++i) {
        p.save();
        // Nine ticks from -135 to +135 degrees in 33.75-degree steps (8 × 33.75 = 270); ticks 7
        // and 8 are red, and the last one is thicker.
        p.rotate(-135 + i * 33.75);
        p.setPen(InkPen(i == 8 ? 2.5 : 1.5, i >= 7 ? kCinnabar : kInk));
        p.drawLine(QPointF(0, -16), QPointF(0, -12));
        p.restore();
    }
    // Each tick restored its own rotation, so the needle turns 40 degrees from straight up about
    // the dial's centre.
    p.rotate(40);
    p.setPen(InkPen(2.5, kCinnabar));
    p.drawLine(QPointF(0, 3), QPointF(0, -13));
    p.restore();
    p.setBrush(kInk);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(24, 26), 3, 3);
}

void DrawRecords(QPainter& p) {
    // A database drum of three discs.
    QLinearGradient side(8, 0, 40, 0);
    side.setColorAt(0, QColor(80, 140, 200));
    side.setColorAt(0.5, QColor(150, 200, 240));
    side.setColorAt(1, QColor(60, 110, 170));
    p.setPen(InkPen(1.8));
    // Discs are drawn from the bottom (top edge at 30) up to 19 and 8, so each upper disc covers
    // the one below.
    for (int i = 2; i >= 0; --i) {
        const double top = 8 + i * 11;
        QPainterPath disc;
        disc.moveTo(8, top);
        disc.lineTo(8, top + 9);
        // The arc starts at 180 degrees and sweeps 180, tracing the lower half of the ellipse
        // centred at top + 9, which closes the disc's side band.
        disc.arcTo(QRectF(8, top + 4, 32, 10), 180, 180);
        disc.lineTo(40, top);
        disc.closeSubpath();
        // The side gradient runs across the disc's width from x = 8 to 40, lighter in the middle.
        p.setBrush(side);
        p.drawPath(disc);
        p.setBrush(QColor(190, 225, 250));
        p.drawEllipse(QRectF(8, top - 5, 32, 10));
    }
}

void DrawTransfer(QPainter& p) {
    // A folder with arrows in and out.
    p.setPen(InkPen(2.0));
    p.setBrush(kGold);
    QPainterPath folder;
    folder.moveTo(4, 14);
    folder.lineTo(16, 14);
    folder.lineTo(19, 18);
    folder.lineTo(36, 18);
    folder.lineTo(36, 42);
    folder.lineTo(4, 42);
    folder.closeSubpath();
    p.drawPath(folder);
    p.setPen(InkPen(3.0, kJade));
    // The green arrow points out to the right above the folder, and the blue one points back in
    // below.
    p.drawLine(QPointF(26, 8), QPointF(44, 8));
    p.drawLine(QPointF(39, 3), QPointF(44, 8));
    p.drawLine(QPointF(39, 13), QPointF(44, 8));
    p.setPen(InkPen(3.0, kSky));
    p.drawLine(QPointF(44, 30), QPointF(26, 30));
    p.drawLine(QPointF(31, 25), QPointF(26, 30));
    p.drawLine(QPointF(31, 35), QPointF(26, 30));
}

void DrawFunction(QPainter& p, int number) {
    QLinearGradient face(0, 6, 0, 42);
    face.setColorAt(0, QColor(120, 190, 190));
    face.setColorAt(1, kTeal);
    p.setPen(InkPen(2.0));
    p.setBrush(face);
    p.drawRoundedRect(QRectF(6, 6, 36, 36), 8, 8);
    QFont font;
    // The pixel size is in grid units, so the number scales with the image: 24 at 48 pixels and 12
    // at 24 pixels.
    font.setPixelSize(24);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(6, 6, 36, 36), Qt::AlignCenter, QString::number(number));
}

void DrawExit(QPainter& p) {
    // A door ajar with an arrow leaving.
    p.setPen(InkPen(2.0));
    p.setBrush(QColor(170, 120, 80));
    p.drawRect(QRectF(6, 5, 20, 38));
    p.setBrush(QColor(120, 80, 50));
    QPainterPath leaf;
    leaf.moveTo(6, 5);
    leaf.lineTo(18, 9);
    // The door leaf runs down to y = 47, past the frame's foot at 43.
    leaf.lineTo(18, 47);
    leaf.lineTo(6, 43);
    leaf.closeSubpath();
    p.drawPath(leaf);
    p.setPen(InkPen(3.5, kCinnabar));
    p.drawLine(QPointF(24, 24), QPointF(44, 24));
    p.drawLine(QPointF(37, 17), QPointF(44, 24));
    p.drawLine(QPointF(37, 31), QPointF(44, 24));
}

void DrawSettings(QPainter& p) {
    // A gear.
    p.save();
    p.translate(24, 24);
    p.setPen(InkPen(1.5));
    p.setBrush(QColor(140, 150, 165));
    // Eight teeth at 45-degree steps, each an 8 by 8 square from radius 13 to 21; the 15-unit body
    // drawn next covers their inner ends.
    for (int i = 0; i < 8; ++i) {
        p.save();
        p.rotate(i * 45);
        p.drawRect(QRectF(-4, -21, 8, 8));
        p.restore();
    }
    p.drawEllipse(QPointF(0, 0), 15, 15);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(0, 0), 6, 6);
    p.restore();
}

void DrawAbout(QPainter& p) {
    p.setPen(InkPen(2.0));
    p.setBrush(kSky);
    p.drawEllipse(QPointF(24, 24), 20, 20);
    p.setBrush(Qt::white);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(24, 14), 3.5, 3.5);
    // A white dot and bar drawn over the blue disc.
    p.drawRoundedRect(QRectF(21, 21, 6, 17), 2, 2);
}

// The number is used only for kFunction; a value not listed draws nothing, leaving the pixmap
// transparent.
void DrawImage(QPainter& p, ToolImage image, int number) {
    switch (image) {
        case ToolImage::kMeasure: DrawMeasure(p); break;
        case ToolImage::kMultiCompare: DrawMultiCompare(p); break;
        case ToolImage::kLocator: DrawLocator(p); break;
        case ToolImage::kExplanation: DrawExplanation(p); break;
        case ToolImage::kProgrammes: DrawProgrammes(p); break;
        case ToolImage::kCalibration: DrawCalibration(p); break;
        case ToolImage::kRecords: DrawRecords(p); break;
        case ToolImage::kTransfer: DrawTransfer(p); break;
        case ToolImage::kFunction: DrawFunction(p, number); break;
        case ToolImage::kExit: DrawExit(p); break;
        case ToolImage::kSettings: DrawSettings(p); break;
        case ToolImage::kAbout: DrawAbout(p); break;
    }
}

// Filled transparent so only the drawn shapes show.
QPixmap Canvas(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

// The online image is teal with a green lamp; the offline image is grey with a dark lamp and a red
// cross at the lower right.
void DrawInstrument(QPainter& p, bool online) {
    // The instrument seen from the front: a rounded body with a status lamp.
    QLinearGradient body(0, 4, 0, 44);
    body.setColorAt(0, online ? QColor(90, 200, 170) : QColor(200, 200, 200));
    body.setColorAt(1, online ? kTeal : QColor(120, 120, 120));
    p.setPen(InkPen(2.0));
    p.setBrush(body);
    p.drawRoundedRect(QRectF(6, 4, 36, 40), 9, 9);
    p.setPen(InkPen(2.5, Qt::white));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(24, 20), 9, 9);
    p.setBrush(online ? QColor(120, 255, 120) : QColor(90, 90, 90));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(24, 36), 3.5, 3.5);
    if (!online) {
        p.setPen(InkPen(5.0, kCinnabar));
        p.drawLine(QPointF(30, 28), QPointF(44, 42));
        p.drawLine(QPointF(44, 28), QPointF(30, 42));
    }
}

}  // namespace

QPixmap ToolPixmap(ToolImage image, int size, int number) {
    QPixmap pixmap = Canvas(size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // At 64 pixels the scale is 64 / 48, about 1.33, so every grid coordinate grows by a third.
    p.scale(size / kGrid, size / kGrid);
    DrawImage(p, image, number);
    return pixmap;
}

QIcon ToolIcon(ToolImage image, int number) {
    QIcon icon;
    // The icon holds four sizes, so each use can take the one that fits.
    for (int size : {24, 32, 48, 64}) icon.addPixmap(ToolPixmap(image, size, number));
    return icon;
}

QIcon TrayIcon(bool online) {
    QIcon icon;
    for (int size : {16, 22, 32, 48}) {
        QPixmap pixmap = Canvas(size);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(size / kGrid, size / kGrid);
        DrawInstrument(p, online);
        // Painting ends before the pixmap is added to the icon, because the painter is still in
        // scope inside the loop.
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

QPixmap ProgramPixmap(int size) {
    QPixmap pixmap = Canvas(size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / kGrid, size / kGrid);
    // A jade disc with a meridian line joining three source points.
    QRadialGradient disc(QPointF(18, 16), 30);
    disc.setColorAt(0, QColor(110, 210, 180));
    disc.setColorAt(1, kTeal);
    p.setPen(InkPen(2.0, QColor(0, 80, 80)));
    p.setBrush(disc);
    p.drawEllipse(QPointF(24, 24), 21, 21);
    QPainterPath meridian;
    meridian.moveTo(12, 36);
    meridian.cubicTo(18, 20, 30, 30, 36, 12);
    p.setPen(InkPen(3.0, Qt::white));
    p.setBrush(Qt::NoBrush);
    p.drawPath(meridian);
    p.setPen(Qt::NoPen);
    p.setBrush(kGold);
    // The middle point sits near the curve's midpoint, which for these control points is (24,
    // 24.75).
    for (QPointF pt : {QPointF(12, 36), QPointF(24, 25.5), QPointF(36, 12)}) p.drawEllipse(pt, 3.5, 3.5);
    return pixmap;
}

QIcon ProgramIcon() {
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256}) icon.addPixmap(ProgramPixmap(size));
    return icon;
}

// Draws into the caller's painter within area; save and restore leave the caller's pen, brush,
// transform and hints as they were.
void PaintBodyPicture(QPainter& p, const QRectF& area) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(area.topLeft(), area.bottomLeft());
    sky.setColorAt(0, QColor(232, 244, 242));
    sky.setColorAt(1, QColor(196, 226, 220));
    p.fillRect(area, sky);

    // The figure is drawn on a 200 x 300 grid, centred and scaled to fit.
    const double scale = std::min(area.width() / 200.0, area.height() / 300.0) * 0.92;
    p.translate(area.center());
    p.scale(scale, scale);
    // After moving to the area's centre and scaling, this shift puts the grid's centre (100, 150)
    // on the area's centre.
    p.translate(-100, -150);

    QPainterPath body;
    body.addEllipse(QPointF(100, 30), 18, 22);                       // head
    body.addRoundedRect(QRectF(72, 56, 56, 100), 20, 20);            // trunk
    body.addRoundedRect(QRectF(74, 146, 24, 140), 10, 10);           // left leg
    body.addRoundedRect(QRectF(102, 146, 24, 140), 10, 10);          // right leg
    QPainterPath arms;
    arms.moveTo(76, 64);
    arms.cubicTo(52, 90, 40, 130, 30, 170);
    arms.moveTo(124, 64);
    arms.cubicTo(148, 90, 160, 130, 170, 170);
    // The arms are 18-unit strokes drawn before the body, so the trunk and its outline cover the
    // shoulder ends.
    p.setPen(QPen(QColor(238, 214, 190), 18, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(arms);
    p.setPen(QPen(QColor(170, 140, 120), 1.5));
    p.setBrush(QColor(238, 214, 190));
    // simplified() merges the overlapping head, trunk and legs into one outline, so the overlaps
    // are neither left unfilled nor outlined inside the figure.
    p.drawPath(body.simplified());

    // Meridian lines running along arms and legs, in the colours of the five elements.
    const std::array<QColor, 6> lineColours{kJade, kCinnabar, kGold, QColor(230, 230, 230),
                                            kSky, QColor(150, 90, 160)};
    for (int i = 0; i < 3; ++i) {
        // dx is -4, 0 and 4, giving three parallel lines on each limb; the right side subtracts dx
        // to mirror the left.
        const double dx = (i - 1) * 4.0;
        QPainterPath leftArm, rightArm, leftLeg, rightLeg;
        leftArm.moveTo(78 + dx, 70);
        leftArm.cubicTo(56 + dx, 95, 44 + dx, 132, 34 + dx, 166);
        rightArm.moveTo(122 - dx, 70);
        rightArm.cubicTo(144 - dx, 95, 156 - dx, 132, 166 - dx, 166);
        leftLeg.moveTo(86 + dx, 150);
        leftLeg.lineTo(86 + dx, 280);
        rightLeg.moveTo(114 - dx, 150);
        rightLeg.lineTo(114 - dx, 280);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(lineColours[i], 1.6));
        p.drawPath(leftArm);
        p.drawPath(rightArm);
        p.setPen(QPen(lineColours[i + 3].darker(130), 1.6));
        p.drawPath(leftLeg);
        p.drawPath(rightLeg);
    }

    // Twenty-four source points: six at each wrist and six at each ankle.
    p.setPen(QPen(Qt::white, 0.8));
    p.setBrush(kCinnabar);
    for (int i = 0; i < 6; ++i) {
        // spread runs from -8 to 8 in steps of 3.2, and odd points drop 3 units, giving six
        // staggered points at each wrist and ankle.
        const double spread = (i - 2.5) * 3.2;
        p.drawEllipse(QPointF(33 + spread, 160 + (i % 2) * 3), 2.4, 2.4);
        p.drawEllipse(QPointF(167 - spread, 160 + (i % 2) * 3), 2.4, 2.4);
        p.drawEllipse(QPointF(86 + spread, 272 + (i % 2) * 3), 2.4, 2.4);
        p.drawEllipse(QPointF(114 - spread, 272 + (i % 2) * 3), 2.4, 2.4);
    }
    // Restores the painter state saved at the start, so the translation and scale do not leak to
    // the caller.
    p.restore();
}

}  // namespace olva
