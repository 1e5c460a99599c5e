#pragma once
// The pages of a print job, kept as the drawing calls each page received, so that a job
// can be laid out to its end (or aborted) before anything reaches a printer. The texts
// are measured by the printer's own text engine through TextMeasure.

#include <memory>
#include <string>
#include <vector>

#include "charts/bitmap.h"
#include "charts/chartcanvas.h"

namespace olva {

// The printer's text engine: widths, heights and the line breaking of a word-wrapping
// text box, in the printer's device units.
class TextMeasure {
public:
    virtual ~TextMeasure() = default;
    virtual int TextWidth(const Font& font, const std::string& utf8) = 0;
    virtual int TextHeight(const Font& font) = 0;
    // The wrapped lines of one paragraph (no line breaks in it) in a box `width` device
    // units wide; one empty line for an empty paragraph.
    virtual std::vector<std::string> BreakLines(const Font& font, const std::string& paragraph,
                                                int width) = 0;
};

enum class CanvasOp { kPen, kBrush, kFont, kMoveTo, kLineTo, kRectangle, kEllipse, kPie, kPolygon,
                      kText, kBitmap };

struct CanvasCall {
    CanvasOp op;
    std::vector<int> args;            // coordinates in the order of the canvas call
    std::vector<CanvasPoint> points;  // polygon
    std::string text;
    Pen pen;
    Brush brush;
    Font font;
    std::shared_ptr<const Bitmap> bitmap;
};

using RecordedPage = std::vector<CanvasCall>;

class RecordedPages final : public ChartCanvas {
public:
    // Starts with one empty page.
    explicit RecordedPages(TextMeasure& measure);

    void SetPen(const Pen& pen) override;
    void SetBrush(const Brush& brush) override;
    void SetFont(const Font& font) override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void Rectangle(int x1, int y1, int x2, int y2) override;
    void Ellipse(int x1, int y1, int x2, int y2) override;
    void Pie(int x1, int y1, int x2, int y2, int startX, int startY, int endX, int endY) override;
    void Polygon(const std::vector<CanvasPoint>& points) override;
    void TextOut(int x, int y, const std::string& utf8) override;
    int TextWidth(const std::string& utf8) override;
    int TextHeight(const std::string& utf8) override;
    void DrawBitmap(int x, int y, const Bitmap& bitmap) override;

    // Later calls go to a new page; pen, brush and font stay as they were.
    void NewPage();
    TextMeasure& Measure() { return measure_; }
    const Font& CurrentFont() const { return font_; }
    const std::vector<RecordedPage>& Pages() const { return pages_; }

private:
    CanvasCall& Add(CanvasOp op, std::vector<int> args = {});

    TextMeasure& measure_;
    std::vector<RecordedPage> pages_;
    Pen pen_;
    Brush brush_;
    Font font_;
};

// Draws one recorded page onto a canvas (a printer's page).
void ReplayPage(const RecordedPage& page, ChartCanvas& canvas);

}  // namespace olva
