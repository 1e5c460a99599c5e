// The history window's keeping over a fresh database: changes compared like with like,
// the table cells with their level colours, the visit a double-click opens, what an
// unknown subject or an unreadable database leaves, and the two printed pages.

#include "history/historysession.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <memory>

#include "display/analysisdisplay.h"
#include "history/historyprint.h"
#include "model/datetime.h"
#include "records/measurementstore.h"
#include "store/schema.h"
#include "records/subjectedit.h"
#include "report/reportfixture.h"
#include "support/scriptedmessages.h"

namespace olva::history {
namespace {

using store::Database;

struct CountingView : HistoryView {
    void ShowHistory() override { ++histories; }
    void ShowFigures() override { ++figures; }
    int histories = 0;
    int figures = 0;
};

class HistorySessionTest : public ::testing::Test {
protected:
    HistorySessionTest() : db(Database::InMemory()) {
        store::CreateSchema(*db, store::FileLayout::kMain);
    }

    records::SubjectRecord AddSubject(const std::string& number, bool male = true) {
        records::SubjectFields f;
        f.CustNo = number;
        f.Name = "赵六";
        f.Sex = male;
        f.DBirth = EncodeDate(1968, 3, 9);
        f.Addr = "杭州市西湖区";
        return records::ReadSubject(*db, records::AddSubject(*db, f).rowKey);
    }
    // Every point at `level` µA apart from a pattern, so that the averages differ by visit.
    void Store(const records::SubjectRecord& s, double date, bool high, double level) {
        MeasurementRecord r;
        r.MeDate = date;
        r.MeVota = high;
        for (int p = 0; p < kPointCount; ++p) {
            r.ME[p] = level + (p * 5 % 7) - 3;
            r.Quality[p] = std::round(800 + 10 * (p % 9) + 10 * std::fmod(date * 7.31 + level * 3.7, 9.7)) / 10;  // each visit its own
        }
        CurrentSubject ignored;
        records::StoreMeasurement(*db, s, r, ignored);
    }
    std::unique_ptr<HistorySession> Session(const std::string& number) {
        return std::make_unique<HistorySession>(
            HistorySessionParts{*db, number, coefficients, messages,
                                [this](olva::ToneKind t) { tones.push_back(static_cast<int>(t)); }},
            view);
    }

    std::unique_ptr<Database> db;
    CoefficientTable coefficients = BuiltInCoefficients();
    test::ScriptedMessages messages;
    std::vector<int> tones;
    CountingView view;
};

TEST_F(HistorySessionTest, ChangesCompareOnlyVisitsOfTheSamePotential) {
    const auto s = AddSubject("H1");
    // Standard, high, standard, standard, high, high: averages rise by visit.
    const bool high[] = {false, true, false, false, true, true};
    for (int v = 0; v < 6; ++v) Store(s, EncodeDate(2025, 1, 1) + 7 * v, high[v], 20 + 5 * v);
    auto session = Session("h1");
    ASSERT_TRUE(session->Open());
    ASSERT_EQ(session->RowCount(), 6);
    auto avg = [&](int v) { return session->History().visits[v].indices.Average; };

    struct Case {
        int row;
        int previous;  // visit compared with, -1 for none
        int first;
    } cases[] = {{0, -1, -1}, {1, -1, -1}, {2, 0, 0}, {3, 2, 0}, {4, 1, 1}, {5, 4, 1}};
    for (const Case& c : cases) {
        const auto prev = session->ChangeFromPreviousOfSamePotential(c.row);
        const auto first = session->ChangeFromFirstOfSamePotential(c.row);
        ASSERT_EQ(prev.has_value(), c.previous >= 0) << c.row;
        ASSERT_EQ(first.has_value(), c.first >= 0) << c.row;
        if (prev) EXPECT_DOUBLE_EQ(*prev, avg(c.row) - avg(c.previous)) << c.row;
        if (first) EXPECT_DOUBLE_EQ(*first, avg(c.row) - avg(c.first)) << c.row;
        if (!prev) EXPECT_EQ(session->Cell(c.row, kChangeFromPreviousColumn).text, kNoChangeText);
        if (!first) EXPECT_EQ(session->Cell(c.row, kChangeFromFirstColumn).text, kNoChangeText);
    }
    // The change columns follow the chosen figure.
    session->SetChangeFigure(HistoryFigure::kEci);
    const double eci3 = session->History().visits[3].indices.Eci;
    const double eci2 = session->History().visits[2].indices.Eci;
    EXPECT_DOUBLE_EQ(*session->ChangeFromPreviousOfSamePotential(3), eci3 - eci2);
    EXPECT_EQ(session->Cell(3, kChangeFromPreviousColumn).text, ChangeText(eci3 - eci2, 1));
}

TEST(HistoryChangeText, SignedWithTheFigureDecimals) {
    struct Case {
        std::optional<double> change;
        int decimals;
        const char* text;
    } cases[] = {
        {1.54, 1, "+1.5"}, {-0.034, 2, "-0.03"}, {0.0, 1, "0.0"},  {-0.004, 2, "0.00"},
        {0.04, 1, "0.0"},  {12.0, 1, "+12.0"},   {std::nullopt, 1, kNoChangeText},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ChangeText(c.change, c.decimals), c.text) << c.text;
    }
}

TEST_F(HistorySessionTest, CellsShowTheFiguresWithTheLevelColoursOfTheAnalysis) {
    const auto s = AddSubject("C1", false);
    Store(s, EncodeDateTime({2025, 5, 6, 14, 3, 9}), true, 8);
    Store(s, EncodeDateTime({2025, 6, 6, 9, 0, 0}), false, 45);
    auto session = Session("C1");
    ASSERT_TRUE(session->Open());
    for (int row = 0; row < 2; ++row) {
        const EnergyIndices& e = session->History().visits[row].indices;
        struct Case {
            int column;
            double value;
            int decimals;
            Rgb colour;
        } cases[] = {
            {kAverageColumn, e.Average, 1, LevelBarColour(e.EnergyLevel)},
            {kEciColumn, e.Eci, 1, colours::kBlack},
            {kUpperLowerColumn, e.UpperLowerRatio, 2, LevelBarColour(e.UpperLowerLevel)},
            {kLeftRightColumn, e.LeftRightRatio, 2, LevelBarColour(e.LeftRightLevel)},
            {kYinYangColumn, e.YinYangRatio, 2, LevelBarColour(e.YinYangLevel)},
            {kAutonomicColumn, e.AutonomicRatio, 2, AutonomicBarColour(e.AutonomicLevel)},
        };
        for (const Case& c : cases) {
            const HistoryCell cell = session->Cell(row, c.column);
            char buf[32];
            std::snprintf(buf, sizeof buf, "%.*f", c.decimals, c.value);
            EXPECT_EQ(cell.text, buf) << row << " " << c.column;
            EXPECT_EQ(cell.colour, c.colour) << row << " " << c.column;
        }
    }
    // A low first visit is graded apart from normal: the colours are not all green.
    EXPECT_NE(session->Cell(0, kAverageColumn).colour, colours::kGreen);
    EXPECT_EQ(session->Cell(0, kDateColumn).text, "2025-05-06");
    EXPECT_EQ(session->Cell(0, kTimeColumn).text, "14:03:09");
    EXPECT_EQ(session->Cell(0, kPotentialColumn).text, "高电位");
    EXPECT_EQ(session->Cell(0, kPotentialColumn).colour, colours::kRed);
    EXPECT_EQ(session->Cell(1, kPotentialColumn).text, "标准电位");
    EXPECT_EQ(session->SubjectLine(),
              "编号: C1    姓名: 赵六    性别: 女    生日: 1968-03-09    完整测量: 2 次");
}

TEST_F(HistorySessionTest, DoubleClickOpensTheVisitOfItsRowOnly) {
    const auto s = AddSubject("D1");
    Store(s, EncodeDate(2025, 2, 1), false, 30);
    Store(s, EncodeDate(2025, 1, 1), false, 40);
    auto session = Session("D1");
    ASSERT_TRUE(session->Open());
    const auto rows = records::ListMeasurements(*db, "D1");
    ASSERT_EQ(rows.size(), 2u);
    // Oldest first: the row stored second comes first.
    std::int64_t older = 0, newer = 0;
    for (const auto& r : rows) (r.MeDate < EncodeDate(2025, 1, 15) ? older : newer) = r.MKEY;
    struct Case {
        int row;
        std::optional<std::int64_t> key;
    } cases[] = {{0, older}, {1, newer}, {-1, std::nullopt}, {2, std::nullopt}};
    for (const Case& c : cases) EXPECT_EQ(session->VisitToOpen(c.row), c.key) << c.row;
}

TEST_F(HistorySessionTest, FigureChoicesRepaintOnlyWhenTheyChange) {
    auto session = Session("none");
    session->ShowFigure(HistoryFigure::kEci, true);
    session->SetChangeFigure(HistoryFigure::kAverage);
    EXPECT_EQ(view.figures, 0);
    session->ShowFigure(HistoryFigure::kEci, false);
    session->SetChangeFigure(HistoryFigure::kYinYang);
    EXPECT_EQ(view.figures, 2);
    EXPECT_FALSE(session->Figures()[static_cast<std::size_t>(HistoryFigure::kEci)]);
}

TEST_F(HistorySessionTest, UnknownSubjectOrUnreadableDatabaseIsToldAndLeavesNothing) {
    const auto s = AddSubject("E1");
    Store(s, EncodeDate(2025, 1, 1), false, 30);
    auto unknown = Session("E2");
    EXPECT_FALSE(unknown->Open());
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].first, kInformAttention);
    EXPECT_NE(messages.shown[0].second.find("E2"), std::string::npos);
    EXPECT_EQ(unknown->RowCount(), 0);
    EXPECT_EQ(unknown->SubjectLine(), "");

    // A database without the tables: the engine's error ends the reading.
    auto broken = Database::InMemory();
    HistorySession session(
        HistorySessionParts{*broken, "E1", coefficients, messages,
                            [this](olva::ToneKind t) { tones.push_back(static_cast<int>(t)); }},
        view);
    EXPECT_FALSE(session.Open());
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[1].first, kInformImportant);
    EXPECT_EQ(session.RowCount(), 0);
    EXPECT_EQ(tones, (std::vector<int>{1, 1}));
    // The window was told to show the (empty) history both times.
    EXPECT_EQ(view.histories, 2);
}

TEST_F(HistorySessionTest, EmptyTextStandsForNoVisitOrOne) {
    const auto s = AddSubject("F1");
    auto session = Session("F1");
    for (int visits = 0; visits < 3; ++visits) {
        ASSERT_TRUE(session->Open());
        EXPECT_EQ(session->VisitCount(), static_cast<std::size_t>(visits));
        EXPECT_EQ(session->EmptyText().empty(), visits >= 2) << visits;
        Store(s, EncodeDate(2025, 3, 1) + visits, false, 30);
    }
}

// The printed pages: one per chart, each under the settings' header and the subject block.
TEST_F(HistorySessionTest, PrintedPagesCarryHeaderAndSubjectBlock) {
    const auto s = AddSubject("P1");
    for (int v = 0; v < 4; ++v) Store(s, EncodeDate(2025, 1, 1) + 30 * v, v == 2, 25 + 4 * v);
    auto session = Session("P1");
    ASSERT_TRUE(session->Open());
    constexpr int kDpi = 600;
    const ReportPage a4{Mm(210, kDpi), Mm(297, kDpi), kDpi};
    struct Case {
        std::string reportTitle;
        std::string shownTitle;
    } cases[] = {{"青松中医诊所 经络检测报告", "青松中医诊所 经络检测报告"},
                 {"   ", std::string(kFallbackReportTitle)}};
    for (const Case& c : cases) {
        test::FakeMeasure measure;
        RecordedPages pages(measure);
        NoPrintJobView view;
        HistoryPrintHeader header;
        header.reportTitle = c.reportTitle;
        header.organisationLine1 = "第一行";
        header.organisationLine2 = "第二行";
        header.printedAt = EncodeDate(2025, 6, 1);
        HistoryPrintInput input;
        input.history = &session->History();
        ASSERT_TRUE(LayOutHistory(pages, a4, input, header, view));
        ASSERT_EQ(pages.Pages().size(), 3u);
        for (const RecordedPage& page : pages.Pages()) {
            auto has = [&](const std::string& text) {
                for (const CanvasCall& call : page)
                    if (call.op == CanvasOp::kText && call.text == text) return true;
                return false;
            };
            EXPECT_TRUE(has(c.shownTitle));
            EXPECT_TRUE(has("第一行"));
            EXPECT_TRUE(has("编号:  P1"));
            EXPECT_TRUE(has("完整测量:  4 次  (2025-01-01 至 2025-04-01)"));
            // Nothing is drawn beyond the page.
            for (const CanvasCall& call : page) {
                if (call.op != CanvasOp::kText && call.op != CanvasOp::kLineTo) continue;
                EXPECT_LE(call.args[1], a4.height) << call.text;
                EXPECT_LE(call.args[0], a4.width) << call.text;
            }
        }
    }
}

// The header of both pages, call by call: the report title, organisation lines, page title,
// print time and the rule, each with its font, place and pen.
TEST_F(HistorySessionTest, PrintedHeaderIsDrawnCallByCall) {
    const auto s = AddSubject("P1");
    for (int v = 0; v < 2; ++v) Store(s, EncodeDate(2025, 1, 1) + 30 * v, false, 25 + 4 * v);
    auto session = Session("P1");
    ASSERT_TRUE(session->Open());
    constexpr int kDpi = 600;
    test::FakeMeasure measure;
    RecordedPages pages(measure);
    NoPrintJobView view;
    HistoryPrintHeader header;
    header.reportTitle = "青松中医诊所 经络检测报告";
    header.organisationLine1 = "第一行";
    header.organisationLine2 = "第二行";
    header.printedAt = EncodeDate(2025, 6, 1) + 0.75;
    HistoryPrintInput input;
    input.history = &session->History();
    ASSERT_TRUE(LayOutHistory(pages, {Mm(210, kDpi), Mm(297, kDpi), kDpi}, input, header, view));
    ASSERT_EQ(pages.Pages().size(), 3u);
    const std::vector<std::string> expected[] = {
        {
            "font Tahoma 10 0/0/0",
            "font Tahoma 14 0/0/0",
            "text 1700 236 Tahoma 14 0/0/0 青松中医诊所 经络检测报告",
            "font Tahoma 12 0/0/255",
            "text 2256 454 Tahoma 12 0/0/255 第一行",
            "text 2256 578 Tahoma 12 0/0/255 第二行",
            "font Tahoma 12b 0/0/0",
            "text 236 749 Tahoma 12b 0/0/0 历次趋势分析 — 指标变化",
            "font Tahoma 10 0/0/0",
            "text 3404 749 Tahoma 10 0/0/0 打印时间: 2025-06-01 18:00:00",
            "pen 0/0/0 w4",
            "move 236 897",
            "line 4753 897",
        },
        {
            "font Tahoma 14 0/0/0",
            "text 1700 236 Tahoma 14 0/0/0 青松中医诊所 经络检测报告",
            "font Tahoma 12 0/0/255",
            "text 2256 454 Tahoma 12 0/0/255 第一行",
            "text 2256 578 Tahoma 12 0/0/255 第二行",
            "font Tahoma 12b 0/0/0",
            "text 236 749 Tahoma 12b 0/0/0 历次趋势分析 — 十二经络",
            "font Tahoma 10 0/0/0",
            "text 3404 749 Tahoma 10 0/0/0 打印时间: 2025-06-01 18:00:00",
            "pen 0/0/0 w4",
            "move 236 897",
            "line 4753 897",
        },
    };
    for (std::size_t p = 0; p < 2; ++p) {
        const auto got = test::DescribedUpToFirstLine(pages.Pages()[p]);
        EXPECT_EQ(got, expected[p]) << "page " << p + 1;
    }
}

// After the charts, the table: every visit with its figures and both changes of the
// figure chosen, on as many pages as it takes, its head on each.
TEST_F(HistorySessionTest, PrintedTableListsEveryVisitWithBothChanges) {
    const auto s = AddSubject("P3");
    constexpr int kVisits = 70;
    for (int v = 0; v < kVisits; ++v) Store(s, EncodeDate(2024, 1, 1) + 3 * v, v % 5 == 4, 25 + v % 9);
    auto session = Session("P3");
    ASSERT_TRUE(session->Open());
    session->SetChangeFigure(HistoryFigure::kEci);
    constexpr int kDpi = 600;
    const ReportPage a4{Mm(210, kDpi), Mm(297, kDpi), kDpi};
    test::FakeMeasure measure;
    RecordedPages pages(measure);
    NoPrintJobView view;
    HistoryPrintInput input;
    input.history = &session->History();
    input.changeFigure = session->ChangeFigure();
    ASSERT_TRUE(LayOutHistory(pages, a4, input, {}, view));
    ASSERT_GT(pages.Pages().size(), 3u);
    std::vector<std::string> texts;
    int heads = 0;
    for (std::size_t p = 2; p < pages.Pages().size(); ++p) {
        for (const CanvasCall& call : pages.Pages()[p]) {
            if (call.op != CanvasOp::kText) continue;
            texts.push_back(call.text);
            if (call.text == "较首次") ++heads;
            EXPECT_LE(call.args[1], a4.height - Mm(12, kDpi)) << call.text;
            EXPECT_FALSE(call.font.colour == colours::kAmber) << call.text;
        }
    }
    EXPECT_EQ(heads, static_cast<int>(pages.Pages().size()) - 2);
    const records::DateTimeFormat iso = records::DateTimeFormat::Iso();
    for (int row = 0; row < kVisits; ++row) {
        for (int column : {kDateColumn, kEciColumn, kChangeFromPreviousColumn, kChangeFromFirstColumn}) {
            const std::string cell = VisitCell(session->History(), row, column, HistoryFigure::kEci, iso).text;
            EXPECT_EQ(cell, session->Cell(row, column).text);
            EXPECT_NE(std::find(texts.begin(), texts.end(), cell), texts.end()) << row << " " << cell;
        }
    }
}

class AbortingView : public PrintJobView {
public:
    void ShowAbortWindow() override {}
    void HideAbortWindow() override {}
    void ProcessEvents() override { ++pumps; }
    bool AbortRequested() const override { return pumps >= 2; }
    int pumps = 0;
};

TEST_F(HistorySessionTest, AbortedPrintJobSaysSo) {
    const auto s = AddSubject("P2");
    Store(s, EncodeDate(2025, 1, 1), false, 30);
    auto session = Session("P2");
    ASSERT_TRUE(session->Open());
    test::FakeMeasure measure;
    RecordedPages pages(measure);
    AbortingView view;
    HistoryPrintInput input;
    input.history = &session->History();
    EXPECT_FALSE(LayOutHistory(pages, {4960, 7016, 600}, input, {}, view));
}

}  // namespace
}  // namespace olva::history
