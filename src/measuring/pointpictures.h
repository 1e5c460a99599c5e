#pragma once
// The 72 point pictures of the measuring window: their file names, and the description
// they are drawn from (a hand or foot outline with its details, the source point marked
// where it lies, and the course of the meridian through it).
//
// Figures are described in a box of 100 x 100 units, y pointing down, as closed outlines
// and open strokes through points that the painter joins with smooth curves. Each figure
// is described once; the other side is its mirror image (x -> 100 - x).

#include <filesystem>
#include <string>
#include <vector>

#include "measuring/measuringparameters.h"

namespace olva::measuring {

// File name of the picture of point p (1 ... 24) in a kind: kind letter P / G / C, side
// L / R, limb h / f, the meridian's place 1 ... 6 in its limb group, ".bmp".
std::string PointPictureFileName(PictureKind kind, int point);
// <data folder>/DATA/<file name>.
std::filesystem::path PointPicturePath(const std::filesystem::path& dataFolder, PictureKind kind,
                                       int point);

enum class LimbView {
    kPalm,       // hand, palm side (LU, PC, HT)
    kHandBack,   // hand, back (SI, TE, LI)
    kFootTop,    // foot from above (LR, ST)
    kFootInner,  // foot, inner side (SP, KI)
    kFootOuter,  // foot, outer side (BL, GB)
};

struct FigurePoint {
    double x = 0;
    double y = 0;
};

// A line through points, drawn as a smooth curve; closed lines are filled shapes.
struct FigureStroke {
    enum class Kind {
        kOutline,  // the skin, filled
        kNail,     // a nail, filled a lighter shade
        kCrease,   // a crease or fold, a thin dark line
        kShade,    // a soft contour (tendon, bone, muscle), a faint line
        kBone,     // a bump of bone (malleolus, styloid), a faint filled shape
    };
    Kind kind = Kind::kOutline;
    bool closed = false;
    std::vector<FigurePoint> points;
};

struct LimbFigure {
    std::vector<FigureStroke> strokes;  // the outline first
};

// The figure of a view as the base side shows it; the other side is mirrored.
const LimbFigure& FigureOf(LimbView view);

// Everything one picture needs, already mirrored for its side.
struct PointPicture {
    LimbView view = LimbView::kPalm;
    bool mirrored = false;
    LimbFigure figure;
    FigurePoint point;                // the source point
    std::vector<FigurePoint> course;  // the meridian through it
    std::string code;                 // "LU9"
};
PointPicture DescribePointPicture(int point);

}  // namespace olva::measuring
