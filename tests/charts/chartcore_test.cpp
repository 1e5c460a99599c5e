// The shared frame of the charts: colours, millimetres, scales, print frame, chart list,
// pictures and the shared marks.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "charts/backgroundpicture.h"
#include "charts/chartformat.h"
#include "charts/chartkind.h"
#include "charts/drawchart.h"
#include "charts/marks.h"
#include "charts/scales.h"
#include "chartsamples.h"
#include "recordingcanvas.h"

namespace olva {
namespace {

using test::Op;
using test::RecordingCanvas;

TEST(ChartColours, MonochromeGreys) {
    struct Case {
        Rgb colour;
        Rgb grey;
    } cases[] = {
        {colours::kNormal, {112, 112, 112}},     // average 171
        {colours::kAttention, {112, 112, 112}},  // average 214
        {colours::kWarning, {112, 112, 112}},    // average 131
        {colours::kBlack, {0, 0, 0}},
        {colours::kNavy, {42, 42, 42}},
        {colours::kRed, {85, 85, 85}},
        {colours::kBlue, {85, 85, 85}},
        {Rgb{255, 255, 81}, {112, 112, 112}},  // average exactly 197
        {Rgb{112, 112, 113}, {112, 112, 112}},
    };
    for (const Case& c : cases) EXPECT_EQ(MonochromeOf(c.colour), c.grey);
}

TEST(ChartColours, StateColourOfBothStateRanges) {
    const struct {
        int state;
        Rgb colour;
    } cases[] = {{0, colours::kNormal},  {1, colours::kAttention}, {-1, colours::kAttention},
                 {2, colours::kWarning}, {-2, colours::kWarning},  {3, colours::kWarning},
                 {-3, colours::kWarning}};
    for (const auto& c : cases) EXPECT_EQ(StateColour(c.state), c.colour) << c.state;
}

TEST(ChartFrame, Millimetres) {
    const struct {
        double mm;
        int dpi;
        int units;
    } cases[] = {{0.3, 600, 7}, {0.3, 300, 4}, {0.1, 600, 2}, {1, 600, 24},  {2.5, 600, 59},
                 {30, 600, 709}, {150, 600, 3543}, {90, 600, 2126}, {0, 600, 0}, {0.5, 96, 2}};
    for (const auto& c : cases) EXPECT_EQ(Mm(c.mm, c.dpi), c.units) << c.mm << " mm at " << c.dpi;
}

TEST(ChartFrame, ScreenLayoutIsTheCommonFrame) {
    const ChartLayout layout(ScreenChartParams());
    EXPECT_EQ(layout.L, 50);
    EXPECT_EQ(layout.T, 0);
    EXPECT_EQ(layout.W, 915);
    EXPECT_EQ(layout.H, 554);
    EXPECT_EQ(layout.B, 277);
    EXPECT_EQ(layout.RowCentre(1), 50 + 38);   // round(915 / 24)
    EXPECT_EQ(layout.RowCentre(12), 50 + 877);  // round(915 / 12 * 11 + 915 / 24)
}

TEST(ChartFrame, PrintedPlacement) {
    const int lh = 100;
    const PrintChartPlacement flat = PlacePrintedChart(1000, lh, 600, false);
    EXPECT_EQ(flat.frame.left, 709);
    EXPECT_EQ(flat.frame.top, 1300);
    EXPECT_EQ(flat.frame.width, 3543);
    EXPECT_EQ(flat.frame.height, 2126);
    EXPECT_EQ(flat.titleY, 1100);
    EXPECT_EQ(flat.nextY, 1000 + 4 * lh + 2126);
    const PrintChartPlacement round = PlacePrintedChart(1000, lh, 600, true);
    EXPECT_EQ(round.frame.left, Mm(10, 600));
    EXPECT_EQ(round.frame.width, Mm(160, 600));
}

TEST(ChartFrame, NewPageUnless86MillimetresAndFiveLinesFit) {
    const int dpi = 600, lh = 100, page = 6600;
    const int lastFitting = page - Mm(5, dpi) - Mm(86, dpi) - 5 * lh;
    EXPECT_FALSE(ChartNeedsNewPage(page, lastFitting, lh, dpi));
    EXPECT_TRUE(ChartNeedsNewPage(page, lastFitting + 1, lh, dpi));
}

TEST(ChartScales, DeviationScaleAndHolding) {
    const int B = 277, H = 554;
    const struct {
        double deviation;
        int unheld;
        int held;
    } cases[] = {
        {0, 277, 277},     {50, 0, 5},      {25, 139, 139},  {75, -139, 5},
        {-50, 554, H - 5}, {-60, 609, H - 5}, {-25, 416, 416}, {49.5, 3, 5},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DeviationY(c.deviation, 50, B), c.unheld) << c.deviation;
        EXPECT_EQ(HoldY(DeviationY(c.deviation, 50, B), 5, H - 5), c.held) << c.deviation;
    }
}

TEST(ChartScales, ZeroAverageNeitherDividesByZeroNorOverflows) {
    EXPECT_EQ(HoldY(DeviationY(3, 0, 277), 5, 549), 5);
    EXPECT_EQ(HoldY(DeviationY(-3, 0, 277), 5, 549), 549);
    EXPECT_EQ(DeviationY(0, 0, 277), 277);
    EXPECT_EQ(BalanceY(1e300, 277, 554), -1000000);
}

TEST(ChartScales, BalanceAndMicroAmpScales) {
    EXPECT_EQ(BalanceY(50, 277, 554), 0);
    EXPECT_EQ(BalanceY(-50, 277, 554), 554);
    EXPECT_EQ(BalanceY(60, 277, 554), -55);  // outside, not held
    EXPECT_EQ(MicroAmpY(0, 504), 504);
    EXPECT_EQ(MicroAmpY(150, 504), 0);
    EXPECT_EQ(MicroAmpY(75, 504), 252);
}

TEST(ChartFormat, FixedWidthsWithADecimalPointInAnyLocale) {
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = old ? old : "C";
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");  // where installed; else stays "C"
    EXPECT_EQ(FormatFixed(52.34, 5, 1), " 52.3");
    EXPECT_EQ(FormatFixed(100, 5, 1), "100.0");
    EXPECT_EQ(FormatFixed(7.25, 3, 1), "7.2");
    EXPECT_EQ(FormatFixed(-0.04, 5, 1), "  0.0");
    EXPECT_EQ(FormatInt(40, 4), "  40");
    EXPECT_EQ(FormatInt(150, 3), "150");
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(ChartKinds, TitlesTextsAndButtons) {
    const struct {
        ChartKind kind;
        int variant;
        const char* screen;
        const char* option;
        const char* printed;
        int group;
        int button;
    } cases[] = {
        {ChartKind::kBar, 1, "经络虚实分析图-长条", "经络虚实分析图-长条", "经络虚实分析图 - 长条", 2, 1},
        {ChartKind::kQuality, 1, "测量质量分析图", "测量品质分析图", "测量质量分析图", 1, 4},
        {ChartKind::kEci, 1, "能量组成分析图 - E.C.I.", "能量组成指标分析图  - E.C.I.",
         "能量组成分析图 - E.C.I.", 1, 2},
        {ChartKind::kFiveElement, 3, "五行分析图 - 阳腑", "五行分析图 (阳腑)", "五行分析图 (阳腑)", 5, 3},
        {ChartKind::kMeridianClockB, 1, "能量循环图(B) - 子午流注", "能量循环分析图(B) - 子午流注",
         "能量循环图(B) - 子午流注", 6, 2},
        {ChartKind::kQiBloodDeficiencyExcessB, 1, "气血虚实分析图(B)", "气血虚实分析图(B)",
         "气血虚实分析图(B)", 4, 4},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ChartScreenTitle(c.kind, c.variant), c.screen);
        EXPECT_EQ(ChartPrintOption(c.kind, c.variant), c.option);
        EXPECT_EQ(ChartPrintedTitle(c.kind, c.variant), c.printed);
        int group = 0, button = 0;
        ChartButtonOf({c.kind, c.variant}, &group, &button);
        EXPECT_EQ(group, c.group);
        EXPECT_EQ(button, c.button);
        const auto back = ChartAt(c.group, c.button);
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(back->kind, c.kind);
    }
    EXPECT_EQ(ChartStatusText(ChartKind::kYinYangDeficiencyExcessB),
              "本图为比较阴脏与阳腑间的气血平衡状态");
    EXPECT_EQ(ChartStatusText(ChartKind::kFiveElement, 2), "本图为比较阴脏之五行能量状态");
    EXPECT_EQ(ChartGroupHint(6), "循环分析图");
}

TEST(ChartKinds, HiddenButtonsHaveNoChart) {
    EXPECT_FALSE(ChartAt(2, 4).has_value());
    EXPECT_FALSE(ChartAt(5, 4).has_value());
    EXPECT_FALSE(ChartAt(6, 3).has_value());
    EXPECT_FALSE(ChartAt(7, 1).has_value());
    EXPECT_FALSE(ChartAt(1, 0).has_value());
    int chartCount = 0;
    for (int g = 1; g <= kChartGroupCount; ++g)
        for (int b = 1; b <= 4; ++b) chartCount += ChartAt(g, b).has_value();
    EXPECT_EQ(chartCount, 20);  // 18 kinds, the five-element chart thrice
}

TEST(ChartBitmaps, RoundTripKeepsPixelsAndTakesTheBottomLeftBackground) {
    Bitmap b = MakeBitmap(5, 3, Rgb{1, 2, 3});
    b.Set(4, 0, Rgb{200, 100, 50});
    b.Set(0, 2, Rgb{9, 9, 9});
    const BitmapReadResult r = ReadBitmapBytes(EncodeBitmap(b));
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.bitmap.width, 5);
    EXPECT_EQ(r.bitmap.height, 3);
    EXPECT_EQ(r.bitmap.At(4, 0), (Rgb{200, 100, 50}));
    EXPECT_EQ(r.bitmap.background, (Rgb{9, 9, 9}));
}

TEST(ChartBitmaps, DamagedFilesAreRefusedWithAReason) {
    std::vector<std::uint8_t> good = EncodeBitmap(MakeBitmap(4, 4, Rgb{}));
    std::vector<std::uint8_t> truncated(good.begin(), good.end() - 5);
    std::vector<std::uint8_t> notBmp = good;
    notBmp[0] = 'X';
    std::vector<std::uint8_t> hugeWidth = good;
    hugeWidth[21] = 0x7f;
    std::vector<std::uint8_t> badDepth = good;
    badDepth[28] = 16;
    for (const auto& bytes : {truncated, notBmp, hugeWidth, badDepth, std::vector<std::uint8_t>{}}) {
        const BitmapReadResult r = ReadBitmapBytes(bytes);
        EXPECT_FALSE(r.ok);
        EXPECT_FALSE(r.error.empty());
    }
}

TEST(ChartBitmaps, MissingFileNamesThePath) {
    FilePictureSource source("/nonexistent-olva-folder");
    std::string error;
    EXPECT_EQ(source.Picture(BackgroundPicture::kYinYang, &error), nullptr);
    EXPECT_NE(error.find("/nonexistent-olva-folder/DATA/ovbkmc.msi"), std::string::npos) << error;
}

TEST(ChartBitmaps, DrawnPicturesAreReadBackFromTheirFiles) {
    const auto folder = std::filesystem::temp_directory_path() / "olva-chart-pictures-test";
    std::filesystem::create_directories(folder / "DATA");
    for (BackgroundPicture p : kAllBackgroundPictures) {
        std::string error;
        ASSERT_TRUE(WriteBitmapFile(BackgroundPicturePath(folder.string(), p),
                                    DrawBackgroundPicture(p), &error))
            << error;
    }
    FilePictureSource source(folder.string());
    for (BackgroundPicture p : kAllBackgroundPictures) {
        std::string error;
        const Bitmap* b = source.Picture(p, &error);
        ASSERT_NE(b, nullptr) << error;
        EXPECT_EQ(b->background, (Rgb{255, 255, 255}));
        EXPECT_GE(b->width, 300);
    }
    std::filesystem::remove_all(folder);
}

// A picture source whose file is unreadable.
class BrokenPictures : public PictureSource {
public:
    const Bitmap* Picture(BackgroundPicture, std::string* error) override {
        *error = "无法读取图片文件 x/DATA/ovbkmc.msi: No such file or directory";
        ++requests;
        return nullptr;
    }
    int requests = 0;
};

TEST(ChartPictures, UnreadablePictureStopsTheChartWithTheReadersError) {
    BrokenPictures broken;
    ChartParams params = ScreenChartParams();
    params.pictures = &broken;
    for (ChartKind kind : {ChartKind::kYinYangBalanceB, ChartKind::kQiBloodBalanceB,
                           ChartKind::kYinYangDeficiencyExcessA,
                           ChartKind::kQiBloodDeficiencyExcessB}) {
        RecordingCanvas canvas;
        const ChartResult r = DrawChart(canvas, {kind, 1}, test::FlatInput(), params);
        EXPECT_FALSE(r.drawn);
        EXPECT_NE(r.pictureError.find("ovbkmc.msi"), std::string::npos);
        EXPECT_TRUE(canvas.calls.empty()) << ChartScreenTitle(kind);
    }
    // The bar chart has no picture and never asks for one.
    RecordingCanvas canvas;
    broken.requests = 0;
    EXPECT_TRUE(DrawChart(canvas, {ChartKind::kBar, 1}, test::FlatInput(), params).drawn);
    EXPECT_EQ(broken.requests, 0);
}

TEST(ChartPictures, PictureCentredOverThePlotAt50) {
    class OnePicture : public PictureSource {
    public:
        const Bitmap* Picture(BackgroundPicture, std::string*) override { return &bitmap; }
        Bitmap bitmap = MakeBitmap(400, 300, Rgb{255, 255, 255});
    } pictures;
    ChartParams params = ScreenChartParams();
    params.pictures = &pictures;
    RecordingCanvas canvas;
    DrawChart(canvas, {ChartKind::kQiBloodBalanceB, 1}, test::FlatInput(), params);
    ASSERT_FALSE(canvas.calls.empty());
    EXPECT_EQ(canvas.calls.front().op, Op::kBitmap);
    EXPECT_EQ(canvas.calls.front().args, (std::vector<int>{50 + 258, 50, 400, 300}));
}

TEST(ChartMarks, SideArrowGeometryOnScreenAndPaper) {
    const ChartLayout screen(ScreenChartParams());
    RecordingCanvas canvas;
    DrawSideArrow(canvas, screen, 100, 1, true);
    DrawSideArrow(canvas, screen, 200, -2, true);
    DrawSideArrow(canvas, screen, 300, 0, true);
    DrawSideArrow(canvas, screen, 400, 2, false);
    const auto boxes = canvas.Of(Op::kRectangle);
    const auto triangles = canvas.Of(Op::kPolygon);
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].args, (std::vector<int>{95, 22, 99, 40}));
    EXPECT_EQ(boxes[0].brush.colour, colours::kAttention);
    EXPECT_EQ(boxes[0].pen.style, PenStyle::kNone);
    EXPECT_EQ(triangles[0].points, (std::vector<CanvasPoint>{{113, 30}, {101, 22}, {101, 38}}));
    EXPECT_EQ(boxes[1].args, (std::vector<int>{201, 22, 205, 40}));
    EXPECT_EQ(boxes[1].brush.colour, colours::kWarning);
    EXPECT_EQ(triangles[1].points, (std::vector<CanvasPoint>{{187, 30}, {199, 22}, {199, 38}}));
    EXPECT_EQ(boxes[2].brush.colour, colours::kRed);

    const ChartLayout paper(PaperChartParams({709, 1000, 3543, 2126}, 600, false, 10, 100));
    RecordingCanvas sheet;
    DrawSideArrow(sheet, paper, 2000, 1, true);
    ASSERT_EQ(sheet.Of(Op::kRectangle).size(), 1u);
    EXPECT_EQ(sheet.Of(Op::kRectangle)[0].args, (std::vector<int>{2000 - 24, 1024, 2000 - 12, 1094}));
    EXPECT_EQ(sheet.Of(Op::kRectangle)[0].brush.colour, colours::kSignalYellow);
    EXPECT_EQ(sheet.Of(Op::kPolygon)[0].points,
              (std::vector<CanvasPoint>{{2059, 1059}, {2000, 1024}, {2000, 1094}}));
}

TEST(ChartMarks, PairAlertLevelsAtTheLimits) {
    const double attention = 22, warning = 41;
    const struct {
        double difference;
        int level;
    } cases[] = {{21.99, 0}, {22, 1}, {-22, 1}, {40.99, 1}, {41, 2}, {-41, 2}, {0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(PairAlertLevel(c.difference, attention, warning), c.level) << c.difference;
}

TEST(ChartMarks, PairAlertGeometry) {
    const ChartLayout screen(ScreenChartParams());
    RecordingCanvas canvas;
    DrawPairAlert(canvas, screen, 100, 1);
    DrawPairAlert(canvas, screen, 100, 2);
    DrawPairAlert(canvas, screen, 100, 0);
    const auto boxes = canvas.Of(Op::kRectangle);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].args, (std::vector<int>{92, 19, 109, 23}));
    EXPECT_EQ(boxes[0].brush.colour, colours::kYellow);
    EXPECT_EQ(boxes[1].brush.colour, colours::kRed);
    EXPECT_EQ(canvas.Of(Op::kPolygon)[0].points,
              (std::vector<CanvasPoint>{{108, 17}, {100, 3}, {92, 17}}));
}

TEST(ChartMarks, StateLegendOnScreenAndPaper) {
    RecordingCanvas canvas;
    DrawStateLegend(canvas, ChartLayout(ScreenChartParams()), LegendStyle{}, kStateWords,
                    kStateFills);
    const auto swatches = canvas.Of(Op::kRectangle);
    ASSERT_EQ(swatches.size(), 3u);
    // k = 15: W/24*15 = 571.875
    EXPECT_EQ(swatches[0].args, (std::vector<int>{50 + 572 + 2, 0, 50 + 597, 20}));
    EXPECT_EQ(swatches[2].brush.colour, colours::kWarning);
    ASSERT_EQ(canvas.Texts("正常").size(), 1u);
    EXPECT_EQ(canvas.Texts("正常")[0].args, (std::vector<int>{50 + 604, 4}));
    EXPECT_EQ(canvas.Texts("正常")[0].font.colour, colours::kBlue);

    RecordingCanvas sheet;
    const ChartLayout paper(PaperChartParams({709, 1000, 3543, 2126}, 600, false, 10, 100));
    DrawStateLegend(sheet, paper, LegendStyle{}, kStateWords, kStateFills);
    const auto paperSwatches = sheet.Of(Op::kRectangle);
    ASSERT_EQ(paperSwatches.size(), 3u);
    const int x14 = 709 + static_cast<int>(std::lround(3543 / 24.0 * 14));
    EXPECT_EQ(paperSwatches[0].args, (std::vector<int>{x14, 900, x14 + 118, 900 + 94}));
    EXPECT_EQ(sheet.Texts("正常")[0].font.colour, colours::kBlack);
}

TEST(ChartMarks, PaperBandLinesOnlyInsideTheFrame) {
    const ChartLayout paper(PaperChartParams({709, 1000, 3543, 2126}, 600, false, 10, 100));
    RecordingCanvas sheet;
    // Limits at +-30 and +-10 with a scale on which 20 reaches the frame's edge.
    DrawBandLines(
        sheet, paper, BandLimits{30, 10, 10, 30},
        [&](double d) { return DeviationY(d, 20, paper.B); }, 709, 709 + 3543, true, 20);
    EXPECT_EQ(sheet.Of(Op::kLine).size(), 2u);
    EXPECT_EQ(sheet.Of(Op::kText).size(), 2u);
    EXPECT_EQ(sheet.Texts(" 30.0").size(), 1u);
    EXPECT_EQ(sheet.Texts(" 10.0").size(), 1u);
}

}  // namespace
}  // namespace olva
