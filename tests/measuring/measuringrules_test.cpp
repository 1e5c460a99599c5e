// The small rules of a run, the gauge, the parameters and the point pictures.

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <set>

#include "measuring/gauge.h"
#include "measuring/measuringparameters.h"
#include "measuring/measuringrules.h"
#include "measuring/pointpictures.h"

namespace olva::measuring {
namespace {

TEST(ReadingRingTest, SpreadOfAlternatingReadings) {
    struct Case {
        double low, high, sd;
    };
    for (const Case& c : {Case{990, 1010, 10}, Case{970, 1030, 30}, Case{880, 1120, 120}}) {
        ReadingRing ring;
        ring.Fill(1000);
        EXPECT_DOUBLE_EQ(ring.StandardDeviation(), 0.0);
        for (int i = 0; i < kRingSize; ++i) ring.Put(i % 2 ? c.high : c.low);
        EXPECT_NEAR(ring.StandardDeviation(), c.sd, 1e-6);
        EXPECT_NEAR(ring.Mean(), 1000, 1e-9);
    }
}

TEST(ReadingRingTest, WriteIndexWrapsAfterTwenty) {
    ReadingRing ring;
    ring.Fill(0);
    for (int i = 1; i <= 21; ++i) ring.Put(i);
    EXPECT_EQ(ring.Values()[0], 21);  // the 21st reading overwrote the first
    EXPECT_EQ(ring.Values()[1], 2);
}

TEST(QualityDisplayTest, ColoursAndTexts) {
    struct Case {
        double sd;
        const char* text;
        int bar;
        QualityColour colour;
        Colour display;
        Colour barColour;
    };
    const Case cases[] = {
        {0, "100.0", 100, QualityColour::kGreen, {0, 255, 0}, {0, 128, 0}},
        {10, " 90.0", 90, QualityColour::kGreen, {0, 255, 0}, {0, 128, 0}},
        {20, " 80.0", 80, QualityColour::kGreen, {0, 255, 0}, {0, 128, 0}},
        {30, " 70.0", 70, QualityColour::kYellow, {255, 255, 0}, {255, 193, 64}},
        {40, " 60.0", 60, QualityColour::kYellow, {255, 255, 0}, {255, 193, 64}},
        {40.5, " 59.5", 59, QualityColour::kRed, {255, 0, 0}, {255, 0, 0}},
        {100, "0.0", 0, QualityColour::kRed, {255, 0, 0}, {255, 0, 0}},
        {120, "0.0", 0, QualityColour::kRed, {255, 0, 0}, {255, 0, 0}},
    };
    for (const Case& c : cases) {
        const QualityDisplay d = MakeQualityDisplay(c.sd);
        EXPECT_EQ(d.text, c.text) << c.sd;
        EXPECT_EQ(d.barPercent, c.bar) << c.sd;
        EXPECT_EQ(d.colour, c.colour) << c.sd;
        EXPECT_EQ(d.displayColour, c.display) << c.sd;
        EXPECT_EQ(d.barColour, c.barColour) << c.sd;
    }
}

TEST(QualityDisplayTest, FinishedLampByColour) {
    EXPECT_EQ(FinishedLampCommands(QualityColour::kGreen), (std::vector<std::string>{"F00FF", "C0000"}));
    EXPECT_EQ(FinishedLampCommands(QualityColour::kYellow), (std::vector<std::string>{"F00FF", "C00FF"}));
    EXPECT_EQ(FinishedLampCommands(QualityColour::kRed), (std::vector<std::string>{"F0000", "C00FF"}));
}

// Ticks of a point with a reading every millisecond: (elapsed ms, tone).
std::vector<std::pair<int, int>> Ticks(int pointMs, Sound sound) {
    TickSchedule schedule(pointMs, sound);
    std::vector<std::pair<int, int>> ticks;
    if (auto t = schedule.StartTone()) ticks.push_back({-1, static_cast<int>(*t)});
    for (int elapsed = 0; !schedule.Ended(); ++elapsed) {
        if (auto t = schedule.Due(pointMs - elapsed)) {
            ticks.push_back({elapsed, static_cast<int>(*t)});
        }
    }
    return ticks;
}

TEST(TickScheduleTest, TonesOfStandardSound) {
    using T = std::vector<std::pair<int, int>>;
    EXPECT_EQ(Ticks(2500, Sound::kStandard), (T{{0, 4}, {625, 4}, {1250, 4}, {1875, 4}, {2500, 4}}));
    EXPECT_EQ(Ticks(3000, Sound::kStandard),
              (T{{-1, 13}, {500, 4}, {1125, 4}, {1750, 4}, {2375, 4}, {3000, 4}}));
    EXPECT_EQ(Ticks(5000, Sound::kStandard),
              (T{{0, 13}, {625, 13}, {1250, 13}, {1875, 13}, {2500, 4}, {3125, 4}, {3750, 4},
                 {4375, 4}, {5000, 4}}));
    // 2700 mod 625 = 200: not above 200, no initial tone.
    EXPECT_EQ(Ticks(2700, Sound::kStandard).front().first, 200);
}

TEST(TickScheduleTest, SingleAndMuteSound) {
    using T = std::vector<std::pair<int, int>>;
    EXPECT_EQ(Ticks(2500, Sound::kSingle), (T{{-1, 13}}));
    EXPECT_EQ(Ticks(2500, Sound::kMute), T{});
}

TEST(TickScheduleTest, CompletionTones) {
    using T = std::vector<ToneKind>;
    EXPECT_EQ(CompletionTones(Sound::kStandard, false), T{ToneKind::kPointMeasured});
    EXPECT_EQ(CompletionTones(Sound::kStandard, true), T{ToneKind::kLastPointMeasured});
    EXPECT_EQ(CompletionTones(Sound::kSingle, false), T{ToneKind::kLateTick});
    EXPECT_EQ(CompletionTones(Sound::kSingle, true),
              (T{ToneKind::kLateTick, ToneKind::kPointMeasured}));
    EXPECT_TRUE(CompletionTones(Sound::kMute, true).empty());
}

TEST(DisplayTextTest, FormatsWithAPointWhateverTheLocale) {
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = previous ? previous : "C";
    for (const char* locale : {"C", "de_DE.UTF-8", "fr_FR.UTF-8"}) {
        if (!std::setlocale(LC_NUMERIC, locale)) continue;
        EXPECT_EQ(FormatSeconds(2.5), "  2.5");
        EXPECT_EQ(FormatMicroAmps(62.12), " 62.1");
        EXPECT_EQ(FormatCountdown(5.0), "5.0 Sec");
        EXPECT_EQ(FormatCountdown(0.25), "0.2 Sec");
        EXPECT_EQ(FormatAverage(45.25), "45.2");
        EXPECT_EQ(FormatTimeSetting(500), "0.5");
        EXPECT_EQ(FormatSensitivity(1.0), "1.0");
        EXPECT_EQ(GridValueText(49.6), " 50");
        EXPECT_EQ(GridValueText(0), "");
        EXPECT_EQ(GridQualityText(98.5), "98.5");
        EXPECT_EQ(GridQualityText(-20), "0.0");
    }
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(DisplayTextTest, GridQualityColours) {
    EXPECT_EQ(GridQualityColour(59.9), (Colour{255, 0, 0}));
    EXPECT_EQ(GridQualityColour(60), (Colour{128, 128, 0}));
    EXPECT_EQ(GridQualityColour(79.9), (Colour{128, 128, 0}));
    EXPECT_EQ(GridQualityColour(80), (Colour{53, 210, 45}));
}

TEST(DisplayTextTest, AveragesAndBars) {
    std::array<double, 24> values{};
    std::array<double, 24> scores{};
    EXPECT_FALSE(AverageOfMeasured(values));
    EXPECT_FALSE(AverageQuality(values, scores));
    values[0] = 30;
    values[5] = 50;
    scores[0] = 90;
    scores[5] = -10;
    scores[7] = 70;
    EXPECT_DOUBLE_EQ(*AverageOfMeasured(values), 40);
    EXPECT_DOUBLE_EQ(*AverageQuality(values, scores), 45);
    EXPECT_EQ(TimeBarPercent(1250, 2500), 50);
    EXPECT_EQ(TimeBarPercent(2600, 2500), 100);
    EXPECT_EQ(ShareOf200Percent(50), 25);
    EXPECT_EQ(ShareOf200Percent(300), 100);
    EXPECT_EQ(ShareOf200Percent(-3), 0);
}

std::vector<std::string> TimeLabels(int pointMs) {
    std::vector<std::string> labels;
    for (const GaugeLabel& l : MakeGaugeFrame(480, 190, pointMs).labels) {
        if (l.anchor == GaugeLabel::Anchor::kTopCentre) labels.push_back(l.text);
    }
    return labels;
}

TEST(GaugeTest, TimeLabelsFollowTheDurationOfThePoint) {
    using L = std::vector<std::string>;
    EXPECT_EQ(TimeLabels(0), L{});
    EXPECT_EQ(TimeLabels(2500), (L{"  0.5", "  1.0", "  1.5", "  2.0", "  2.5"}));
    EXPECT_EQ(TimeLabels(5000), (L{"  0.5", "  1.0", "  1.5", "  2.0", "  2.5", "  3.0", "  3.5",
                                   "  4.0", "  4.5", "  5.0"}));
    EXPECT_EQ(TimeLabels(6000), (L{"  1.0", "  2.0", "  3.0", "  4.0", "  5.0", "  6.0"}));
    EXPECT_EQ(TimeLabels(12000), (L{"  2.0", "  4.0", "  6.0", "  8.0", " 10.0", " 12.0"}));
}

TEST(GaugeTest, FrameLinesAndLabels) {
    const GaugeFrame f = MakeGaugeFrame(482, 195, 0);  // W = 450, H = 180
    int olive = 0, dottedVertical = 0;
    for (const GaugeLine& l : f.lines) {
        if (l.style == GaugeLine::Style::kDotted && l.x1 == l.x2) {
            ++dottedVertical;
            if (l.colour == Colour{128, 128, 0}) ++olive;
            EXPECT_EQ(l.y1, 3);
            EXPECT_EQ(l.y2, 177);
        }
    }
    EXPECT_EQ(dottedVertical, 24);
    EXPECT_EQ(olive, 2);
    EXPECT_EQ(f.lines.front().x1, 18 + 32);  // round(450 / 25) + 32
    EXPECT_EQ(f.labels.front().text, "  +30");
    EXPECT_EQ(f.labels[3].text, " 0 uA");
    EXPECT_EQ(f.labels[3].y, 90);
    EXPECT_EQ(f.labels[7].text, "0 Sec");
}

TEST(GaugeTest, TraceRisesToTheCentreThenFollowsTheDeviation) {
    const GaugeScale scale(482, 195, 2500);  // x 0.18 per ms, y 0.3 per unit
    EXPECT_EQ(scale.Origin(), (GaugePoint{32, 180}));
    EXPECT_EQ(scale.Approach(0), (GaugePoint{32, 180}));
    EXPECT_EQ(scale.Approach(300), (GaugePoint{86, 90}));
    // 1 µA (20 counts) above the reference is ten units up: 3 pixels.
    EXPECT_EQ(scale.Deviation(50, 1020, 1000, 20).y, 87);
    EXPECT_EQ(scale.Deviation(50, 1000, 1000, 20), (GaugePoint{266, 90}));
    // Far beyond +30 µA stays inside the gauge.
    EXPECT_EQ(scale.Deviation(50, 4000, 1000, 20).y, 0);
    EXPECT_EQ(scale.Deviation(50, 0, 4000, 20).y, 195);
}

TEST(ParametersTest, FromTheKeptOptionsBringsValuesIntoRange) {
    MeasuringOptions kept;
    kept.userProgramme = true;
    kept.ldsTimeMs = 430;
    kept.dssTimeMs = 20000;
    kept.sensitivityMicroAmps = 7.3;
    kept.input = 3;
    const FullScales fullScales{4000, 4200, 3600, 3800};
    MeasuringParameters p = ParametersFrom(kept, fullScales, true);
    EXPECT_EQ(p.ldsMs, 500);
    EXPECT_EQ(p.dssMs, 10000);
    EXPECT_DOUBLE_EQ(p.sensitivityMicroAmps, 5.0);
    EXPECT_EQ(p.sound, Sound::kStandard);
    EXPECT_EQ(p.pictureKind, PictureKind::kPhoto);
    EXPECT_TRUE(p.highPotential);
    EXPECT_EQ(p.fullScale, fullScales);
    EXPECT_EQ(p.PointMs(), 10500);
    p.userProgramme = false;
    EXPECT_EQ(p.PointMs(), 2500);

    const MeasuringOptions back = OptionsFrom(p);
    EXPECT_EQ(back.input, 3);
    EXPECT_EQ(back.ldsTimeMs, 500);
    EXPECT_FALSE(back.userProgramme);
}

TEST(ParametersTest, FullScaleOfInputAndPotential) {
    MeasuringParameters p;
    p.fullScale = {4000, 4200, 3600, 3800};
    struct Case {
        bool own;
        int input;
        bool high;
        int expected;
    };
    for (const Case& c : {Case{false, 0, false, 4000}, Case{false, 0, true, 4200},
                          Case{false, 3, false, 3600}, Case{false, 1, true, 3800},
                          Case{true, 0, false, 4060}, Case{true, 2, true, 4100}}) {
        EXPECT_EQ(ChooseFullScale(p, {c.own, 4060, 4100}, c.input, c.high), c.expected);
    }
    EXPECT_EQ(InputConnectCommand(0), "K0001");
    EXPECT_EQ(InputConnectCommand(4), "K0005");
    EXPECT_EQ(InputIndicatorCommand(0), "I0000");
    EXPECT_EQ(InputIndicatorCommand(2), "I00FF");
}

TEST(PointPicturesTest, FileNames) {
    struct Case {
        PictureKind kind;
        int point;
        const char* name;
    };
    for (const Case& c : {Case{PictureKind::kPhoto, 1, "PLh1.bmp"}, Case{PictureKind::kPhoto, 7, "PRh1.bmp"},
                          Case{PictureKind::kPhoto, 13, "PLf1.bmp"}, Case{PictureKind::kPhoto, 19, "PRf1.bmp"},
                          Case{PictureKind::kPhoto, 24, "PRf6.bmp"}, Case{PictureKind::kDrawing, 6, "GLh6.bmp"},
                          Case{PictureKind::kComposite, 17, "CLf5.bmp"}}) {
        EXPECT_EQ(PointPictureFileName(c.kind, c.point), c.name);
    }
    std::set<std::string> names;
    for (PictureKind k : {PictureKind::kPhoto, PictureKind::kDrawing, PictureKind::kComposite}) {
        for (int p = 1; p <= 24; ++p) names.insert(PointPictureFileName(k, p));
    }
    EXPECT_EQ(names.size(), 72u);
}

// Even-odd test against the outline's points (the drawn curve passes through them).
bool Inside(const std::vector<FigurePoint>& polygon, FigurePoint p) {
    bool inside = false;
    for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const FigurePoint& a = polygon[i];
        const FigurePoint& b = polygon[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) {
            inside = !inside;
        }
    }
    return inside;
}

TEST(PointPicturesTest, EverySourcePointLiesOnItsFigureAndSidesAreMirrored) {
    for (int p = 1; p <= 24; ++p) {
        const PointPicture pic = DescribePointPicture(p);
        const FigureStroke& outline = pic.figure.strokes.front();
        ASSERT_EQ(outline.kind, FigureStroke::Kind::kOutline);
        EXPECT_TRUE(Inside(outline.points, pic.point)) << p;
        EXPECT_FALSE(pic.code.empty());
        // The right point is the mirror image of the left one of the same meridian.
        const int other = p <= 6 || (p >= 13 && p <= 18) ? p + 6 : p - 6;
        const PointPicture mirror = DescribePointPicture(other);
        EXPECT_NEAR(pic.point.x, 100 - mirror.point.x, 1e-9) << p;
        EXPECT_EQ(pic.mirrored, !mirror.mirrored);
    }
    EXPECT_EQ(DescribePointPicture(1).code, "LU9");
    EXPECT_EQ(DescribePointPicture(24).code, "ST42");
}

}  // namespace
}  // namespace olva::measuring
