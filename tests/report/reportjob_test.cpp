#include <gtest/gtest.h>

#include <algorithm>

#include "charts/chartkind.h"
#include "reportfixture.h"

namespace olva::test {
namespace {

int Lh(double size = 10) { return Mm(1, kDpi) + static_cast<int>(size * 10); }

TEST(ReportJob, EveryOptionOffPrintsTheHeaderOnly) {
    const LaidOut out = LayOut(SampleContent(), NoOptions());
    ASSERT_TRUE(out.printed);
    ASSERT_EQ(out.pages.size(), 1u);
    const auto texts = TextsOf(out.pages);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_TRUE(StartsWith(texts[0].text, "2025-12-14 Printed.  第   1 页"));
    EXPECT_EQ(texts[1].text, "测量日期: 2025-12-09 : 10:30:00");
    EXPECT_EQ(texts[2].text, "O.L.V.A. Professional 经络能量分析系统 Version: 6");
    EXPECT_EQ(texts[2].font.colour, colours::kRed);
    EXPECT_EQ(texts[2].x, Mm(20, kDpi));
    EXPECT_EQ(texts[2].y, Mm(10, kDpi));
    EXPECT_EQ(out.title, "Olva Analysis Report_A001");
}

TEST(ReportJob, PageNumberAndDateStandAtTheTopRightOfTheUsableWidth) {
    for (ReportPage page : {A4(), Letter()}) {
        const auto texts = TextsOf(LayOut(SampleContent(), NoOptions(), page).pages);
        const int w = std::min(page.width, 8 * kDpi);
        EXPECT_EQ(texts[0].x + FakeMeasure::Units(texts[0].text, 10), w - 30);
        EXPECT_EQ(texts[0].y, 40);
    }
}

TEST(ReportJob, TitleFallsBackWhenTheOrganisationTitleIsEmptyOrBlank) {
    struct Case {
        std::string title;
        std::string printed;
    } cases[] = {
        {"", "O.L.V.A.经络能量分析系统报表"},
        {"   ", "O.L.V.A.经络能量分析系统报表"},
        {"健康中心报表", "健康中心报表"},
    };
    for (const Case& c : cases) {
        ReportContent content = SampleContent();
        content.reportTitle = c.title;
        PrintOptions o = NoOptions();
        o.reportTitle = true;
        const auto texts = TextsOf(LayOut(content, o).pages);
        const PlacedText* title = Find(texts, c.printed);
        ASSERT_NE(title, nullptr) << c.title;
        EXPECT_EQ(title->font.pointSize, 14);
        const int w = std::min(A4().width, 8 * kDpi);
        EXPECT_EQ(title->x, w / 2 - FakeMeasure::Units(c.printed, 14) / 2);
        EXPECT_NE(Find(texts, "健康中心"), nullptr);
        EXPECT_EQ(Find(texts, "健康中心")->font.colour, colours::kBlue);
    }
}

TEST(ReportJob, SubjectWithoutBirthDatePrintsNaForBothAges) {
    for (double birth : {0.0, -5.0, 4000.0}) {
        ReportContent content = SampleContent();
        content.subject.birth = birth;
        PrintOptions o = NoOptions();
        o.subjectData = true;
        o.fullSubjectBlock = true;
        const auto texts = TextsOf(LayOut(content, o).pages);
        EXPECT_NE(Find(texts, "生日:  N.A."), nullptr) << birth;
        EXPECT_NE(Find(texts, "受测时年龄:  N.A."), nullptr) << birth;
    }
}

TEST(ReportJob, SubjectBlockCompleteAndSimple) {
    ReportContent content = SampleContent();
    content.subject.male = false;
    PrintOptions o = NoOptions();
    o.subjectData = true;
    o.fullSubjectBlock = true;
    auto texts = TextsOf(LayOut(content, o).pages);
    // Born 1980-10-06, printed 2025-12-14, measured 2025-12-09.
    EXPECT_NE(Find(texts, "生日:  1980-10-06 (45.2)"), nullptr);
    EXPECT_NE(Find(texts, "受测时年龄:  45.2"), nullptr);
    ASSERT_NE(Find(texts, "女 性"), nullptr);
    EXPECT_EQ(Find(texts, "女 性")->font.colour, colours::kRed);
    EXPECT_NE(Find(texts, "地址:  台北市中山区"), nullptr);
    EXPECT_EQ(Find(texts, "姓名:  王小明")->x, Mm(70, kDpi));

    o.fullSubjectBlock = false;
    texts = TextsOf(LayOut(content, o).pages);
    EXPECT_EQ(Find(texts, "姓名:  王小明"), nullptr);
    EXPECT_EQ(Find(texts, "性别:")->x, Mm(70, kDpi));
    EXPECT_EQ(Find(texts, "受测时年龄:  45.2")->x, Mm(115, kDpi));
}

TEST(ReportJob, LongSubjectFieldsAreShortenedToTheirColumns) {
    ReportContent content = SampleContent();
    content.subject.name = std::string(30 * 3, '\0');
    content.subject.name.clear();
    for (int i = 0; i < 30; ++i) content.subject.name += "名";
    PrintOptions o = NoOptions();
    o.subjectData = true;
    o.fullSubjectBlock = true;
    const auto texts = TextsOf(LayOut(content, o).pages);
    for (const PlacedText& t : texts) {
        if (StartsWith(t.text, "姓名:")) {
            EXPECT_LE(t.x + FakeMeasure::Units(t.text, 10), Mm(115, kDpi));
            EXPECT_NE(t.text.find("…"), std::string::npos);
        }
    }
}

TEST(ReportJob, ValueTableWithAndWithoutCompensatedValues) {
    ReportContent content = SampleContent();
    PrintOptions o = NoOptions();
    o.boxes[kBoxValueTable] = true;
    auto texts = TextsOf(LayOut(content, o).pages);
    EXPECT_EQ(Find(texts, "高电位量测值 (扩大测量法)")->font.colour, colours::kRed);
    EXPECT_EQ(std::count_if(texts.begin(), texts.end(), [](auto& t) { return t.text == "org."; }), 2);
    EXPECT_EQ(Find(texts, "cmp."), nullptr);
    EXPECT_NE(Find(texts, "95.0"), nullptr);

    o.compensatedValues = true;
    content.record.MeVota = false;
    texts = TextsOf(LayOut(content, o).pages);
    EXPECT_EQ(Find(texts, "标准电位测值 (一般测量法)")->font.colour, colours::kGreen);
    EXPECT_EQ(std::count_if(texts.begin(), texts.end(), [](auto& t) { return t.text == "cmp."; }), 2);
    const PlacedText* first = Find(texts, "[41.0]");  // LU left 48 x 0.8541
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->font.colour, colours::kMaroon);
}

TEST(ReportJob, ChartsFollowTheFixedSectionOrder) {
    PrintOptions o = NoOptions();
    for (int b = 0; b < kPrintOptionBoxCount; ++b) o.boxes[b] = true;
    for (int b : {kBoxValueTable, kBoxIndexPage, kBoxMeridianTexts, kBoxFoodTexts,
                  kBoxProgrammes, kBoxTreatmentRecord, kBoxPrescriptions}) {
        o.boxes[b] = false;
    }
    const auto texts = TextsOf(LayOut(SampleContent(), o).pages);
    const std::vector<ChartChoice> order = {
        {ChartKind::kBar, 1}, {ChartKind::kSlopeCurve, 1}, {ChartKind::kYinYangBalanceA, 1},
        {ChartKind::kQiBloodBalanceA, 1}, {ChartKind::kYinYangBalanceB, 1},
        {ChartKind::kQiBloodBalanceB, 1}, {ChartKind::kEci, 1}, {ChartKind::kRyodoraku, 1},
        {ChartKind::kAutonomicBalance, 1}, {ChartKind::kEnergyBalance, 1},
        {ChartKind::kMeridianClockB, 1}, {ChartKind::kQiBloodDeficiencyExcessB, 1},
        {ChartKind::kYinYangDeficiencyExcessB, 1}, {ChartKind::kMeridianClockA, 1},
        {ChartKind::kQiBloodDeficiencyExcessA, 1}, {ChartKind::kYinYangDeficiencyExcessA, 1},
        {ChartKind::kQuality, 1}, {ChartKind::kFiveElement, 1}, {ChartKind::kFiveElement, 2},
        {ChartKind::kFiveElement, 3}};
    std::vector<std::string> titles;
    for (const ChartChoice& c : order) titles.push_back(ChartPrintedTitle(c.kind, c.variant));
    std::vector<std::string> printed;
    for (const PlacedText& t : texts) {
        if (std::find(titles.begin(), titles.end(), t.text) != titles.end()) printed.push_back(t.text);
    }
    EXPECT_EQ(printed, titles);
}

TEST(ReportJob, AChartThatDoesNotFitStartsANewPage) {
    PrintOptions o = NoOptions();
    o.boxes[kBoxBarChart] = true;
    const std::string title = ChartPrintedTitle(ChartKind::kBar);
    struct Case {
        double headerSpaceMm;
        int page;
    } cases[] = {{0, 1}, {102, 2}};
    // A short page: 200 mm.
    const ReportPage page{A4().width, Mm(200, kDpi), kDpi};
    for (const Case& c : cases) {
        o.headerSpace = c.headerSpaceMm > 0;
        o.headerFirstPageOnly = true;
        o.headerSpaceMm = c.headerSpaceMm;
        const LaidOut out = LayOut(SampleContent(), o, page);
        const auto texts = TextsOf(out.pages);
        const PlacedText* t = Find(texts, title);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->page, c.page) << c.headerSpaceMm;
        if (c.page == 2) {
            EXPECT_EQ(t->y, Mm(15, kDpi) + Lh());
        }
    }
}

TEST(ReportJob, NoLineWithinTwentyMillimetresOfTheBottomAndNothingPastTheEdges) {
    FakeKnowledge knowledge;
    for (ReportPage page : {A4(), Letter()}) {
        for (bool small : {false, true}) {
            PrintOptions o = AllOptions();
            o.smallFont = small;
            const LaidOut out = LayOut(SampleContent(&knowledge), o, page);
            ASSERT_GT(out.pages.size(), 10u);
            const int w = std::min(page.width, 8 * kDpi);
            for (const PlacedText& t : TextsOf(out.pages)) {
                const int right = t.x + FakeMeasure::Units(t.text, t.font.pointSize);
                EXPECT_LE(right, w) << t.text;
                EXPECT_GE(t.x, 0) << t.text;
                if (t.x == Mm(20, kDpi)) {
                    EXPECT_LE(t.y, page.height - Mm(20, kDpi)) << t.page << " " << t.text;
                }
                EXPECT_LE(t.y + static_cast<int>(t.font.pointSize * 10), page.height - Mm(5, kDpi));
            }
        }
    }
}

TEST(ReportJob, HeaderSpaceOnTheFirstPageOrOnEveryPage) {
    ReportContent content = SampleContent();
    content.treatmentRecord.clear();
    for (int i = 0; i < 80; ++i) content.treatmentRecord += "第" + std::to_string(i) + "行\n";
    PrintOptions o = NoOptions();
    o.boxes[kBoxTreatmentRecord] = true;
    o.headerSpace = true;
    o.headerSpaceMm = 30;
    struct Case {
        bool firstPageOnly;
        int secondPageTop;
    } cases[] = {{true, Mm(15, kDpi)}, {false, Mm(15, kDpi) + Mm(30, kDpi)}};
    for (const Case& c : cases) {
        o.headerFirstPageOnly = c.firstPageOnly;
        const LaidOut out = LayOut(content, o);
        ASSERT_GE(out.pages.size(), 2u);
        const auto texts = TextsOf(out.pages);
        // The first page's header moves down by the space either way.
        EXPECT_EQ(Find(texts, "O.L.V.A. Professional 经络能量分析系统 Version: 6")->y,
                  Mm(10, kDpi) + Mm(30, kDpi));
        const auto second = std::find_if(texts.begin(), texts.end(), [](const PlacedText& t) {
            return t.page == 2 && t.x == Mm(20, kDpi);
        });
        ASSERT_NE(second, texts.end());
        EXPECT_EQ(second->y, c.secondPageTop) << c.firstPageOnly;
        const auto number = std::find_if(texts.begin(), texts.end(), [](const PlacedText& t) {
            return t.page == 2 && t.text == "第   2 页";
        });
        ASSERT_NE(number, texts.end());
        EXPECT_EQ(number->y, 40);
    }
}

TEST(ReportJob, MonochromePrintsEveryColourAsGrey) {
    PrintOptions o = AllOptions();
    o.colour = false;
    FakeKnowledge knowledge;
    const LaidOut out = LayOut(SampleContent(&knowledge), o);
    auto grey = [](Rgb c) { return c.r == c.g && c.g == c.b; };
    for (const RecordedPage& page : out.pages) {
        for (const CanvasCall& c : page) {
            if (c.op == CanvasOp::kPen) {
                EXPECT_TRUE(grey(c.pen.colour));
            }
            if (c.op == CanvasOp::kBrush) {
                EXPECT_TRUE(grey(c.brush.colour));
            }
            if (c.op == CanvasOp::kFont) {
                EXPECT_TRUE(grey(c.font.colour));
            }
        }
    }
}

TEST(ReportJob, AnAbortedJobDrawsNothingMore) {
    FakeKnowledge knowledge;
    const ReportContent content = SampleContent(&knowledge);
    for (int after : {1, 2, 10, 60, 200}) {
        FakeMeasure measure;
        const ReportJob* watched = nullptr;
        AbortingView view(after, &watched);
        ReportJob job(content, AllOptions(), A4(), measure, view);
        watched = &job;
        EXPECT_FALSE(job.Run()) << after;
        EXPECT_TRUE(job.Aborted());
        EXPECT_EQ(AbortingView::CallCount(job), view.callsAtAbort) << after;
        EXPECT_EQ(static_cast<int>(job.Pages().Pages().size()), view.pagesAtAbort);
        EXPECT_EQ(view.shown, 1);
        EXPECT_EQ(view.hidden, 1);
    }
}

}  // namespace
}  // namespace olva::test
