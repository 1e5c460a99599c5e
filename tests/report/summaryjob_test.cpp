#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "charts/papertext.h"
#include "report/summaryjob.h"
#include "reportfixture.h"

namespace olva::test {
namespace {

std::string Repeated(const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

PatientSummary SampleSummary() {
    FakeKnowledge knowledge;
    const ReportContent content = SampleContent(&knowledge);
    PatientSummary s = MakePatientSummary(content, {"肝胆调理", "安神助眠"}, std::nullopt);
    s.report.knowledge = nullptr;
    return s;
}

// Every text as long as a field can hold, and more out-of-range meridians than a page has
// lines for.
PatientSummary LongestSummary(int meridians = 24) {
    PatientSummary s = SampleSummary();
    ReportContent& c = s.report;
    c.reportTitle = Repeated("健康管理中心报表", 20);
    c.organisationLine1 = Repeated("经络健康管理中心", 20);
    c.organisationLine2 = "地址: " + Repeated("台北市中山区长安东路", 12) + " 电话: 02-2712-3456";
    c.subject.number = Repeated("A0", 20);
    c.subject.name = Repeated("欧阳", 20);
    c.programmes.clear();
    for (int i = 0; i < 60; ++i) c.programmes.push_back({Repeated("疏肝理气", 5) + std::to_string(i), ""});
    s.makerProgrammes.clear();
    for (int i = 0; i < 60; ++i) s.makerProgrammes.push_back(Repeated("健脾养胃", 5) + std::to_string(i));
    s.meridians.clear();
    for (int i = 0; i < meridians; ++i) {
        s.meridians.push_back({i % 12 + 1, i % 2 == 0, Repeated("经络能量偏高的说明文字", 30)});
    }
    s.previous = SummaryPrevious{45990.5, 40.04, 80.0};
    return s;
}

struct LaidOutSummary {
    bool printed;
    std::vector<RecordedPage> pages;
    int footerTop;
    int right;
    int shown;
    std::string title;
};

LaidOutSummary LayOutSummary(const PatientSummary& summary, ReportPage page = A4(),
                             bool colour = true) {
    FakeMeasure measure;
    NoPrintJobView view;
    SummaryJob job(summary, page, measure, view, colour);
    const bool printed = job.Run();
    return {printed, job.Pages().Pages(), job.FooterTop(), job.Right(), job.MeridiansShown(),
            job.Title()};
}

const PlacedText* FindStarting(const std::vector<PlacedText>& texts, const std::string& prefix) {
    for (const PlacedText& t : texts)
        if (StartsWith(t.text, prefix)) return &t;
    return nullptr;
}

TEST(SummaryJob, TheLongestTextsAndTwentyFourMeridiansStayOnOnePage) {
    for (const auto& [page, meridians] : {std::pair{A4(), 24}, std::pair{Letter(), 24},
                                          std::pair{A4(), 60}, std::pair{Letter(), 60}}) {
        const PatientSummary summary = LongestSummary(meridians);
        const LaidOutSummary out = LayOutSummary(summary, page);
        ASSERT_TRUE(out.printed);
        ASSERT_EQ(out.pages.size(), 1u);
        const auto texts = TextsOf(out.pages);
        const std::string disclaimer = "本功能所有数据仅供研究参考，身体不适仍应洽询专业医师。";
        const PlacedText* foot = Find(texts, disclaimer);
        ASSERT_NE(foot, nullptr);
        EXPECT_GT(foot->y, out.footerTop);
        EXPECT_LT(foot->y + static_cast<int>(foot->font.pointSize * 10), page.height);
        for (const PlacedText& t : texts) {
            const int width = FakeMeasure::Units(t.text, t.font.pointSize);
            EXPECT_GE(t.x, 0) << t.text;
            // Texts end inside the page's usable width; the print date stands at its edge.
            EXPECT_LE(t.x + width, std::min(page.width, 8 * kDpi)) << t.text;
            if (t.y > 40 && t.text != disclaimer) {
                EXPECT_LE(t.x + width, out.right) << t.text;
                EXPECT_LE(t.y + static_cast<int>(t.font.pointSize * 10), out.footerTop) << t.text;
            }
        }
        // Meridians without room are counted in one line.
        EXPECT_GT(out.shown, 10);
        if (meridians == 60) {
            EXPECT_LT(out.shown, meridians);
        }
        if (out.shown < meridians) {
            EXPECT_NE(FindStarting(texts, "另有 " + std::to_string(meridians - out.shown) + " 条经络"),
                      nullptr);
        }
        // Shortened texts end in "…"; the change since the last visit is still there.
        const PlacedText* title = FindStarting(texts, "健康管理中心报表健康");
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->text.substr(title->text.size() - 3), "…");
        const double change =
            std::round(summary.report.indices.Average * 10) / 10 - std::round(40.04 * 10) / 10;
        char word[32];
        std::snprintf(word, sizeof word, "%s %.1f", change > 0 ? "上升" : "下降", std::fabs(change));
        EXPECT_NE(Find(texts, word), nullptr) << word;
        EXPECT_EQ(out.title, "Olva Patient Summary_" + Repeated("A0", 20));
    }
}

TEST(SummaryJob, BalancedMeasurementWithoutPreviousVisit) {
    PatientSummary s = SampleSummary();
    s.report.record.ME.fill(50);
    s.report.indices = Analyse(s.report.record, SubjectData{"A001", "王小明", true, 29500, ""},
                               BuiltInCoefficients());
    s.meridians.clear();
    s.report.programmes.clear();
    s.makerProgrammes.clear();
    const LaidOutSummary out = LayOutSummary(s);
    ASSERT_EQ(out.pages.size(), 1u);
    const auto texts = TextsOf(out.pages);
    EXPECT_NE(Find(texts, "十二经络均未见左右两侧同时偏高或偏低。"), nullptr);
    EXPECT_EQ(Find(texts, "与前次测量比较"), nullptr);
    // Both programme lines say there is none.
    EXPECT_EQ(std::count_if(texts.begin(), texts.end(),
                            [](const PlacedText& t) { return t.text == "无"; }),
              2);
    EXPECT_NE(Find(texts, "(30 - 64)"), nullptr);
    EXPECT_EQ(std::count_if(texts.begin(), texts.end(),
                            [](const PlacedText& t) { return t.text == "正常"; }),
              4);  // the autonomic ratio of equal values is below its range
}

TEST(SummaryJob, MeridiansOutOfRangeCarryTheFirstSentenceOfTheirText) {
    FakeKnowledge knowledge;
    const ReportContent content = SampleContent(&knowledge);
    const std::vector<SummaryMeridian> list =
        OutOfRangeMeridians(content.indices, content.order, &knowledge);
    ASSERT_FALSE(list.empty());
    for (const SummaryMeridian& m : list) {
        const int l = content.indices.PointState[LeftPoint(m.meridian) - 1];
        const int r = content.indices.PointState[RightPoint(m.meridian) - 1];
        EXPECT_TRUE((l > 0 && r > 0) || (l < 0 && r < 0)) << m.meridian;
        EXPECT_EQ(m.high, l > 0);
        EXPECT_TRUE(StartsWith(m.explanation, m.high ? "DtMH1#" : "DtML1#")) << m.explanation;
    }
    const LaidOutSummary out = LayOutSummary(MakePatientSummary(content, {}, std::nullopt));
    const auto texts = TextsOf(out.pages);
    EXPECT_EQ(out.shown, static_cast<int>(list.size()));
    EXPECT_NE(FindStarting(texts, std::string(Meridian(list[0].meridian).shortName)), nullptr);
}

TEST(SummaryJob, FirstSentence) {
    const struct {
        std::string text;
        std::string first;
    } cases[] = {
        {"肺经偏高，提示气盛。可能咳嗽。", "肺经偏高，提示气盛。"},
        {"  第一行没有句号\n第二行。", "第一行没有句号"},
        {"要注意！其后", "要注意！"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(FirstSentence(c.text), c.first) << c.text;
}

TEST(SummaryJob, LevelsReadByShapeAndWordAndYellowTextPrintsDarker) {
    PatientSummary s = SampleSummary();
    EnergyIndices& e = s.report.indices;
    e.EnergyLevel = 0;
    e.UpperLowerLevel = 1;   // attention: triangle
    e.LeftRightLevel = -3;   // warning: square
    e.YinYangLevel = -1;
    e.AutonomicLevel = 3;
    const LaidOutSummary out = LayOutSummary(s);
    const RecordedPage& page = out.pages[0];
    int discs = 0, triangles = 0, squares = 0;
    for (const CanvasCall& c : page) {
        if (c.op == CanvasOp::kEllipse && c.brush.colour == colours::kGreen) ++discs;
        if (c.op == CanvasOp::kPolygon && c.brush.colour == colours::kAmber) ++triangles;
        if (c.op == CanvasOp::kRectangle && c.brush.colour == colours::kRed) ++squares;
    }
    EXPECT_EQ(discs, 1);
    EXPECT_EQ(triangles, 2);
    EXPECT_EQ(squares, 2);
    const auto texts = TextsOf(out.pages);
    for (const char* word : {"偏高", "偏低", "过低", "失衡"}) {
        EXPECT_NE(Find(texts, word), nullptr) << word;
    }
    for (const PlacedText& t : texts) EXPECT_FALSE(t.font.colour == colours::kAmber) << t.text;
    EXPECT_EQ(Find(texts, "偏高")->font.colour, colours::kAmberText);
}

TEST(SummaryJob, MonochromePrintsGreyTextsAndTheChangeArrows) {
    PatientSummary s = SampleSummary();
    s.previous = SummaryPrevious{45990.5, s.report.indices.Average + 2.04, s.report.indices.Eci};
    const LaidOutSummary out = LayOutSummary(s, A4(), false);
    const auto texts = TextsOf(out.pages);
    for (const PlacedText& t : texts) {
        EXPECT_EQ(t.font.colour.r, t.font.colour.g) << t.text;
        EXPECT_EQ(t.font.colour.g, t.font.colour.b) << t.text;
    }
    EXPECT_NE(Find(texts, "与前次测量比较"), nullptr);
    EXPECT_NE(Find(texts, "下降 2.0"), nullptr);
    EXPECT_NE(Find(texts, "持平"), nullptr);
}

}  // namespace
}  // namespace olva::test
