// The printed comparisons laid out on recorded pages of a fake printer.
#include <gtest/gtest.h>

#include <algorithm>

#include "comparefixture.h"
#include "charts/chartformat.h"
#include "compare/compareprint.h"
#include "compare/comparetwotable.h"
#include "report/reportfixture.h"

namespace olva::compare {
namespace {

constexpr int kDpi = 600;
const ReportPage kA4{Mm(210, kDpi), Mm(297, kDpi), kDpi};

ComparePrintHeader Header() {
    ComparePrintHeader h;
    h.organisationLine1 = "第一行";
    h.organisationLine2 = "第二行";
    h.printedAt = 46010.75;
    return h;
}

std::vector<const CanvasCall*> Texts(const RecordedPage& page, const std::string& prefix) {
    std::vector<const CanvasCall*> out;
    for (const CanvasCall& c : page)
        if (c.op == CanvasOp::kText && c.text.rfind(prefix, 0) == 0) out.push_back(&c);
    return out;
}

TEST(ComparePrint, TwoRecordHeaderAndRecordLines) {
    test::FakeMeasure measure;
    const CompareRecord r1 = test::CompareRecordOf(test::CompareSample());
    MeasurementRecord high = test::CompareSample(10);
    high.MeVota = true;
    const CompareRecord r2 = MakeCompareRecord("B7", "李四", high, BuiltInCoefficients());
    for (bool withSecond : {false, true}) {
        RecordedPages pages(measure);
        NoPrintJobView view;
        CompareTwoChartInput in;
        in.record1 = &r1;
        in.record2 = withSecond ? &r2 : nullptr;
        ASSERT_TRUE(LayOutCompareTwo(pages, kA4, in, Header(), view));
        // The header and the chart on the first page; the table of values after them.
        ASSERT_LE(pages.Pages().size(), 2u);
        const RecordedPage& page = pages.Pages()[0];
        ASSERT_EQ(Texts(page, "O.L.V.A. 能量比对分析报表").size(), 1u);
        EXPECT_EQ(Texts(page, "打印时间: 2025-12-19, 18:00:00").size(), 1u);
        EXPECT_EQ(Texts(page, "编号:  ").size(), withSecond ? 2u : 1u);
        EXPECT_EQ(Texts(page, "2. 比对数据").size(), withSecond ? 2u : 1u);  // line and panel title
        const auto high = Texts(page, "高电位");
        EXPECT_EQ(high.size(), withSecond ? 1u : 0u);
        if (withSecond) {
            EXPECT_EQ(high[0]->font.colour, colours::kRed);
        }
        const auto standard = Texts(page, "标准电位");
        ASSERT_EQ(standard.size(), 1u);
        EXPECT_EQ(standard[0]->font.colour, colours::kGreen);
        // The potential word follows its label directly.
        const auto label = Texts(page, "测量电位:  ");
        EXPECT_EQ(standard[0]->args[0], label[0]->args[0] + measure.TextWidth(label[0]->font, "测量电位:  "));
        // Nothing is drawn below the page.
        for (const CanvasCall& c : page)
            for (std::size_t i = 1; i < c.args.size() && i < 4; i += 2) EXPECT_LT(c.args[i], kA4.height);
    }
}

TEST(ComparePrint, MultipleComparisonPrintsEveryEntry) {
    test::FakeMeasure measure;
    CompareSelection s;
    for (int n = 1; n <= 6; ++n) s.Add(test::EntryOf("M" + std::to_string(n), 46000 + n, 25.0 * n));
    RecordedPages pages(measure);
    NoPrintJobView view;
    MultiCompareChartInput in;
    in.selection = &s;
    in.selected = 3;
    ASSERT_TRUE(LayOutMultiCompare(pages, kA4, in, Header(), view));
    ASSERT_EQ(pages.Pages().size(), 1u);
    const RecordedPage& page = pages.Pages()[0];
    EXPECT_EQ(Texts(page, "O.L.V.A. 多重能量比对分析报表").size(), 1u);
    EXPECT_EQ(Texts(page, "编号:  M").size(), 6u);
    EXPECT_EQ(Texts(page, "6: ").size(), 1u);
    EXPECT_EQ(Texts(page, "多重能量比对图").size(), 1u);
    EXPECT_EQ(Texts(page, "[ 3]:").size(), 1u);
    EXPECT_EQ(Texts(page, "体能:  " + FormatFixed(s.At(1).average, 5, 2)).size(), 1u);
}

// The header of both printouts, call by call: title, organisation lines, print time and the
// rule, each with its font, place and pen.
TEST(ComparePrint, HeaderIsDrawnCallByCall) {
    test::FakeMeasure measure;
    const CompareRecord r = test::CompareRecordOf(test::CompareSample());
    CompareSelection s;
    s.Add(test::EntryOf("M1", 46001, 25.0));
    struct Case {
        const char* name;
        CompareLayOut layOut;
        std::vector<std::string> expected;
    } cases[] = {
        {"two records",
         [&](RecordedPages& pages, const ReportPage& page, PrintJobView& view) {
             CompareTwoChartInput in;
             in.record1 = &r;
             return LayOutCompareTwo(pages, page, in, Header(), view);
         },
         {
             "font Tahoma 10 0/0/0",
             "font Tahoma 14 0/0/0",
             "text 1700 236 Tahoma 14 0/0/0 O.L.V.A. 能量比对分析报表",
             "font Tahoma 12 0/0/255",
             "text 2256 454 Tahoma 12 0/0/255 第一行",
             "text 2256 578 Tahoma 12 0/0/255 第二行",
             "font Tahoma 10 0/0/0",
             "text 236 773 Tahoma 10 0/0/0 打印时间: 2025-12-19, 18:00:00",
             "pen 0/0/0 w9",
             "move 71 897",
             "line 4753 897",
         }},
        {"multiple",
         [&](RecordedPages& pages, const ReportPage& page, PrintJobView& view) {
             MultiCompareChartInput in;
             in.selection = &s;
             in.selected = 1;
             return LayOutMultiCompare(pages, page, in, Header(), view);
         },
         {
             "font Tahoma 10 0/0/0",
             "font Tahoma 14 0/0/0",
             "text 1588 236 Tahoma 14 0/0/0 O.L.V.A. 多重能量比对分析报表",
             "font Tahoma 12 0/0/255",
             "text 2256 454 Tahoma 12 0/0/255 第一行",
             "text 2256 578 Tahoma 12 0/0/255 第二行",
             "font Tahoma 10 0/0/0",
             "text 236 773 Tahoma 10 0/0/0 打印时间: 2025-12-19, 18:00:00",
             "pen 0/0/0 w4",
             "move 71 897",
             "line 4753 897",
         }},
    };
    for (const Case& c : cases) {
        RecordedPages pages(measure);
        NoPrintJobView view;
        ASSERT_TRUE(c.layOut(pages, kA4, view)) << c.name;
        const auto got = test::DescribedUpToFirstLine(pages.Pages()[0]);
        EXPECT_EQ(got, c.expected) << c.name;
    }
}

TEST(ComparePrint, EmptySelectionPrintsHeaderFrameAndLabels) {
    test::FakeMeasure measure;
    CompareSelection s;
    RecordedPages pages(measure);
    NoPrintJobView view;
    MultiCompareChartInput in;
    in.selection = &s;
    ASSERT_TRUE(LayOutMultiCompare(pages, kA4, in, Header(), view));
    const RecordedPage& page = pages.Pages()[0];
    EXPECT_TRUE(Texts(page, "编号:").empty());
    EXPECT_EQ(Texts(page, "  0").size(), 1u);
    EXPECT_EQ(Texts(page, "大肠").size(), 1u);
}

// A page too short for header and chart puts the chart on a second page.
TEST(ComparePrint, ShortPageBreaksBeforeTheChart) {
    test::FakeMeasure measure;
    const CompareRecord r = test::CompareRecordOf(test::CompareSample());
    RecordedPages pages(measure);
    NoPrintJobView view;
    CompareTwoChartInput in;
    in.record1 = &r;
    in.record2 = &r;
    const ReportPage a5{Mm(148, kDpi), Mm(210, kDpi), kDpi};
    ASSERT_TRUE(LayOutCompareTwo(pages, a5, in, Header(), view));
    ASSERT_GE(pages.Pages().size(), 2u);
    EXPECT_EQ(Texts(pages.Pages()[1], "1. 原始资料").size(), 1u);
}

// Under the chart the table: both records' 24 compensated values and their differences,
// coloured by direction, each record's row under its date, inside the page.
TEST(ComparePrint, TwoRecordTableOfValuesAndDifferences) {
    test::FakeMeasure measure;
    MeasurementRecord first = test::CompareSample();
    first.MeDate = 46000.5;
    MeasurementRecord second = first;
    second.MeDate = 46030.5;
    second.ME[0] += 5;   // a rise at point 1
    second.ME[13] -= 3;  // a fall at point 14
    const CompareRecord r1 = test::CompareRecordOf(first);
    const CompareRecord r2 = test::CompareRecordOf(second);
    RecordedPages pages(measure);
    NoPrintJobView view;
    CompareTwoChartInput in;
    in.record1 = &r1;
    in.record2 = &r2;
    ASSERT_TRUE(LayOutCompareTwo(pages, kA4, in, Header(), view));
    std::vector<const CanvasCall*> texts;
    for (const RecordedPage& page : pages.Pages())
        for (const CanvasCall& c : page)
            if (c.op == CanvasOp::kText) texts.push_back(&c);
    auto find = [&](const std::string& text) {
        std::vector<const CanvasCall*> out;
        for (const CanvasCall* c : texts)
            if (c->text == text) out.push_back(c);
        return out;
    };
    EXPECT_EQ(find("差值 (2-1)").size(), 1u);
    EXPECT_EQ(find("1.  2025-12-09").size(), 1u);
    EXPECT_EQ(find("2.  2026-01-08").size(), 1u);
    const double rise = r2.indices.Compensated[0] - r1.indices.Compensated[0];
    const double fall = r2.indices.Compensated[13] - r1.indices.Compensated[13];
    ASSERT_EQ(find(DifferenceText(rise)).size(), 1u);
    EXPECT_EQ(find(DifferenceText(rise))[0]->font.colour, colours::kRed);
    ASSERT_EQ(find(DifferenceText(fall)).size(), 1u);
    EXPECT_EQ(find(DifferenceText(fall))[0]->font.colour, colours::kBlue);
    EXPECT_GE(find("0.0").size(), 22u);
    const int w = std::min(kA4.width, 8 * kDpi);
    for (const CanvasCall* c : texts) {
        EXPECT_LE(c->args[0] + measure.TextWidth(c->font, c->text), w) << c->text;
        EXPECT_LT(c->args[1], kA4.height) << c->text;
    }
}

TEST(ComparePrint, DifferenceTextAndColour) {
    const struct {
        double d;
        const char* text;
        Rgb colour;
    } cases[] = {{2.54, "+2.5", colours::kRed}, {-0.44, "-0.4", colours::kBlue},
                 {0.04, "0.0", colours::kBlack}, {-0.04, "0.0", colours::kBlack},
                 {-120.0, "-120.0", colours::kBlue}};
    for (const auto& c : cases) {
        EXPECT_EQ(DifferenceText(c.d), c.text) << c.d;
        EXPECT_EQ(DifferenceColour(c.d), c.colour) << c.d;
    }
}

// Aborted at once: nothing more is laid out and the job reports it.
TEST(ComparePrint, AbortedJobIsNotFinished) {
    struct Aborting : PrintJobView {
        void ShowAbortWindow() override { shown = true; }
        void HideAbortWindow() override { hidden = true; }
        void ProcessEvents() override {}
        bool AbortRequested() const override { return true; }
        bool shown = false, hidden = false;
    } view;
    test::FakeMeasure measure;
    RecordedPages pages(measure);
    const CompareRecord r = test::CompareRecordOf(test::CompareSample());
    CompareTwoChartInput in;
    in.record1 = &r;
    EXPECT_FALSE(LayOutCompareTwo(pages, kA4, in, Header(), view));
    EXPECT_TRUE(view.shown);
    EXPECT_TRUE(view.hidden);
    EXPECT_TRUE(Texts(pages.Pages()[0], "O.L.V.A.").empty());
}

}  // namespace
}  // namespace olva::compare
