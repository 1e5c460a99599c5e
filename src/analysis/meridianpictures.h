#pragma once
// The twelve meridian pictures of the knowledge base (经络图例), described by this project:
// a simple standing figure seen from the front, the back or the side, the superficial
// course of the meridian on it, and its measuring point marked and labelled. The build
// draws them (Qt) and stores them in the knowledge base; this description has no drawing.
//
// Figures lie in a box of 100 x 200 units, y pointing down. The front and back figures
// are symmetric; a meridian is drawn on the figure's right-hand half as the viewer sees
// it. The side figure faces left.

#include <string>
#include <vector>

namespace olva {

enum class BodyView { kFront, kBack, kSide };

struct BodyPoint {
    double x = 0;
    double y = 0;
};

// A line through points, drawn as a smooth curve.
struct BodyStroke {
    enum class Kind {
        kOutline,  // skin, a closed filled shape
        kLimb,     // a limb over the body (the side figure's arm), filled lightly
        kDetail,   // a feature (eye, nipple, spine, crease), a thin line
    };
    Kind kind = Kind::kOutline;
    bool closed = false;
    std::vector<BodyPoint> points;
};

struct BodyFigure {
    std::vector<BodyStroke> strokes;  // outlines first
};

const BodyFigure& BodyFigureOf(BodyView view);

// A named point of the course: its code ("LU1") where it lies; no code when the point is
// out of sight in the view (the bladder meridian begins at the eye, seen from behind).
struct CoursePoint {
    std::string code;
    BodyPoint at;
};

struct MeridianPicture {
    int meridian = 0;
    BodyView view = BodyView::kFront;
    std::string title;  // "手太阴肺经 (LU)"
    // The course as one or more lines (a meridian may leave and rejoin the figure's edge).
    std::vector<std::vector<BodyPoint>> course;
    BodyPoint point;    // the measuring point
    std::string label;  // the meridian table's source-point text, "太渊 LU9"
    CoursePoint first;  // where the course begins and ends
    CoursePoint last;
};

MeridianPicture DescribeMeridianPicture(int m);

// "LU.png": the file the build draws for meridian m.
std::string MeridianPictureFileName(int m);

// Distance from a point to the course drawn as straight pieces between its points.
double DistanceToCourse(const MeridianPicture& picture, BodyPoint p);
// Whether a point lies inside a closed outline taken as straight pieces.
bool InsideOutline(const BodyStroke& outline, BodyPoint p);

}  // namespace olva
