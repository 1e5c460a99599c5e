// Texts and colours of the analysis window decided without a window: the balance table
// and its "[10.0]" rule, the value/quality table, the assessment lines and bars, the
// subject block and the page texts.

#include "display/analysisdisplay.h"

#include <gtest/gtest.h>

#include "analysis/analyse.h"
#include "model/datetime.h"
#include "analysis/session/samplemeasurements.h"

namespace olva {
namespace {

const MeridianModel kNoCompensation(MeridianConfig{kCoefficientNone, {}, kOrderTable, {}});

TEST(BalanceTable, TenIsBracketedBlueAndTheRestComparesWithSevenAndEight) {
    struct Case {
        const char* text;
        const char* shown;
        Rgb colour;
    };
    const Case cases[] = {
        {"10.0", "[10.0]", colours::kBlue},
        {"9.9", "9.9", colours::kGreen},
        {"8.0", "8.0", colours::kGreen},
        {"7.9", "7.9", colours::kOlive},
        {"7.0", "7.0", colours::kOlive},
        {"6.9", "6.9", colours::kRed},
        {"1.0", "1.0", colours::kRed},
        // Never produced by the analysis, but a two-digit text must not compare as text.
        {"10.5", "10.5", colours::kGreen},
    };
    for (const Case& c : cases) {
        const TableCell cell = BalanceCellOf(c.text);
        EXPECT_EQ(cell.text, c.shown) << c.text;
        EXPECT_EQ(cell.colour, c.colour) << c.text;
    }
}

TEST(BalanceTable, RowsFollowTheDisplayOrderAndTheLastRowIsTheMeanInBold) {
    EnergyIndices e;
    for (int p = 1; p <= kPointCount; ++p) e.PointBalance[p - 1] = 9.0;
    e.PointBalance[LeftPoint(6) - 1] = 6.8;   // LI left
    e.PointBalance[RightPoint(6) - 1] = 7.8;  // LI right
    e.MeridianBalance = 8.97;
    // Partner order: display row 2 is LI.
    const DisplayOrder order = PartnerOrder();
    EXPECT_EQ(BalanceTableCell(e, order, 2, 0).text, "6.8");
    EXPECT_EQ(BalanceTableCell(e, order, 2, 0).colour, colours::kRed);
    EXPECT_EQ(BalanceTableCell(e, order, 2, 1).text, "7.8");
    EXPECT_EQ(BalanceTableCell(e, order, 2, 2).text, "7.3");
    EXPECT_EQ(BalanceTableCell(e, order, 2, 2).colour, colours::kOlive);
    EXPECT_FALSE(BalanceTableCell(e, order, 2, 2).bold);
    // Last row: mean of the twelve left balances, of the twelve right, MeridianBalance.
    const TableCell left = BalanceTableCell(e, order, kBalanceTableRows, 0);
    EXPECT_EQ(left.text, "8.8");  // (11 * 9.0 + 6.8) / 12 = 8.82
    EXPECT_TRUE(left.bold);
    EXPECT_EQ(BalanceTableCell(e, order, kBalanceTableRows, 1).text, "8.9");  // 8.9
    EXPECT_EQ(BalanceTableCell(e, order, kBalanceTableRows, 2).text, "9.0");
}

TEST(BalanceTable, AnEvenMeasurementShowsTenEverywhere) {
    const MeasurementRecord r = test::EvenRecord(EncodeDate(2026, 5, 1), 50);
    const EnergyIndices e = Analyse(r, SubjectData{}, kNoCompensation.Coefficients());
    for (int row = 1; row <= kBalanceTableRows; ++row) {
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(BalanceTableCell(e, TableOrder(), row, c).text, "[10.0]") << row << c;
        }
    }
}

TEST(ValueTable, ValuesColouredByPointStateAndQualityByScore) {
    MeasurementRecord r = test::MixedStatesRecord(EncodeDate(2026, 5, 1));
    r.Quality[0] = 80;    // LU left
    r.Quality[1] = 79.9;  // PC left
    r.Quality[2] = 60;    // HT left
    r.Quality[3] = 59.9;  // SI left
    r.Quality[4] = 0;     // TE left
    r.Quality[5] = -3;    // LI left
    const EnergyIndices e = Analyse(r, SubjectData{}, kNoCompensation.Coefficients());
    const DisplayPositions& positions = kNoCompensation.Positions();

    const TableCell lu = ValueTableCell(r, e, positions, 1, ValueTableMode::kValues);
    EXPECT_EQ(lu.text, "80.0");
    EXPECT_EQ(lu.colour, colours::kRed);  // state 2
    EXPECT_EQ(ValueTableCell(r, e, positions, 2, ValueTableMode::kValues).colour, colours::kGreen);

    struct Case {
        int k;
        const char* text;
        Rgb colour;
    };
    const Case quality[] = {
        {1, "80.0", colours::kGreen}, {2, "79.9", colours::kOlive}, {3, "60.0", colours::kOlive},
        {4, "59.9", colours::kRed},   {5, "0.0", colours::kRed},    {6, "0.0", colours::kRed},
    };
    for (const Case& c : quality) {
        const TableCell cell = ValueTableCell(r, e, positions, c.k, ValueTableMode::kQuality);
        EXPECT_EQ(cell.text, c.text) << c.k;
        EXPECT_EQ(cell.colour, c.colour) << c.k;
    }

    r.ME[23] = 0;  // an unmeasured point shows blank
    EXPECT_EQ(ValueTableCell(r, e, positions, 24, ValueTableMode::kValues).text, "");
    EXPECT_EQ(ValueTableAverage(e, ValueTableMode::kValues), "50.0");
    EXPECT_EQ(ValueTableTitle(ValueTableMode::kQuality), "测量检定值");
    EXPECT_EQ(ValueTableSubtitle(ValueTableMode::kQuality), "Data Quality Score");
}

TEST(ValueTable, AttentionIsOlive) {
    EXPECT_EQ(PointStateTextColour(0), colours::kGreen);
    EXPECT_EQ(PointStateTextColour(-1), colours::kOlive);
    EXPECT_EQ(PointStateTextColour(1), colours::kOlive);
    EXPECT_EQ(PointStateTextColour(-3), colours::kRed);
}

TEST(AssessmentLines, ValuesRangesTextsAndBars) {
    const MeasurementRecord r = test::EvenRecord(EncodeDate(2026, 5, 1), 50);
    const EnergyIndices e = Analyse(r, SubjectData{}, kNoCompensation.Coefficients());
    const auto lines = MakeAssessmentLines(e, true);
    EXPECT_EQ(lines[0].label, "身体能量:");
    EXPECT_EQ(lines[0].values, " 50.0");
    EXPECT_EQ(lines[0].ratio, "");
    EXPECT_EQ(lines[0].range, "(30 - 64)");
    EXPECT_EQ(lines[0].text, "体能及元气状态正常");
    EXPECT_EQ(lines[0].bar, 50);
    EXPECT_EQ(lines[1].values, "上  50.0 / 下  50.0 =");
    EXPECT_EQ(lines[1].ratio, " 1.00");
    EXPECT_EQ(lines[1].range, "(0.88-1.19)");
    EXPECT_EQ(lines[1].bar, 10);
    EXPECT_EQ(lines[2].values, "左  50.0 / 右  50.0 =");
    EXPECT_EQ(lines[3].values, "阴  50.0 / 阳  50.0 =");
    EXPECT_EQ(lines[4].label, "自律神经平衡度:");
    EXPECT_EQ(lines[4].values, "高  50.0 / 低  50.0 =");
    EXPECT_EQ(lines[4].range, "(1.0-1.5)");
    for (const AssessmentLine& line : lines) EXPECT_EQ(line.barColour, colours::kGreen);

    const auto female = MakeAssessmentLines(e, false);
    EXPECT_EQ(female[0].range, "(28 - 61)");
    EXPECT_EQ(female[1].range, "(0.78-1.09)");
}

TEST(AssessmentLines, BarColoursByLevel) {
    struct Case {
        int level;
        Rgb level7;
        Rgb autonomic;
    };
    const Case cases[] = {
        {0, colours::kGreen, colours::kGreen},  {1, colours::kAmber, colours::kAmber},
        {2, colours::kAmber, colours::kAmber},  {3, colours::kRed, colours::kRed},
        {-1, colours::kAmber, colours::kGreen}, {-3, colours::kRed, colours::kGreen},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LevelBarColour(c.level), c.level7) << c.level;
        EXPECT_EQ(AutonomicBarColour(c.level), c.autonomic) << c.level;
    }
}

TEST(AssessmentLines, BarsStayInsideTheirScale) {
    EnergyIndices e;
    e.Average = 180;
    e.AutonomicRatio = 99;  // a divisor of 0 with a user coefficient of 0
    const auto lines = MakeAssessmentLines(e, true);
    EXPECT_EQ(lines[0].bar, lines[0].barMaximum);
    EXPECT_EQ(lines[4].bar, lines[4].barMaximum);
    EXPECT_EQ(lines[4].ratio, "99.00");
}

TEST(SubjectBlock, SexPotentialAndMissingBirthDate) {
    const records::DateTimeFormat iso = records::DateTimeFormat::Iso();
    MeasurementRecord r = test::EvenRecord(EncodeDateTime({2026, 5, 1, 10, 30, 0}), 40);
    SubjectData s{"A001", "王小明", false, EncodeDate(1976, 5, 1), "123"};
    const double now = EncodeDate(2026, 5, 1);

    SubjectBlock b = MakeSubjectBlock(r, s, now, iso);
    EXPECT_EQ(b.sex, "女  性");
    EXPECT_EQ(b.sexColour, colours::kRed);
    EXPECT_EQ(b.potential, "标准电位(正常)");
    EXPECT_EQ(b.potentialColour, colours::kGreen);
    EXPECT_FALSE(b.highPotentialNote);
    EXPECT_EQ(b.birth, "1976-05-01");
    EXPECT_EQ(b.age, "50.0");

    r.MeVota = true;
    s.Sex = true;
    s.DBirth = 4000;  // counts as no birth date
    b = MakeSubjectBlock(r, s, now, iso);
    EXPECT_EQ(b.sex, "男  性");
    EXPECT_EQ(b.sexColour, colours::kGreen);
    EXPECT_EQ(b.potential, "高电位(扩大)");
    EXPECT_EQ(b.potentialColour, colours::kRed);
    EXPECT_TRUE(b.highPotentialNote);
    EXPECT_EQ(b.birth, "");
    EXPECT_EQ(b.age, "");

    const MeasuringTimeTexts t = MakeMeasuringTimeTexts(r, s, iso);
    EXPECT_EQ(t.date, "2026-05-01");
    EXPECT_EQ(t.time, "10:30:00");
    EXPECT_EQ(t.age, "");
    r.MeDate = 0;
    EXPECT_EQ(MakeMeasuringTimeTexts(r, s, iso).date, "");
}

// The advice pages say what their buttons wait for until an entry of "多经络分析" is chosen;
// every page keeps its own guidance text in front.
TEST(AnalysisPages, StatusGuidanceNamesWhatTheAdviceButtonsWaitFor) {
    struct Case {
        int page;
        bool chosen;
        bool hint;
    };
    const Case cases[] = {{0, false, false},          {2, false, false},
                          {kPrescriptionPage, false, true}, {kPrescriptionPage, true, false},
                          {kAdvicePage, false, true},       {kAdvicePage, true, false},
                          {kProgrammesPage, false, false}};
    for (const Case& c : cases) {
        const std::string text = AnalysisStatusGuidance(c.page, c.chosen);
        const std::string own(AnalysisPageGuidance(c.page));
        EXPECT_EQ(text.substr(0, own.size()), own) << c.page;
        EXPECT_EQ(text == own, !c.hint) << c.page << " " << c.chosen;
        if (c.hint) EXPECT_NE(text.find("【多经络分析】"), std::string::npos);
    }
}

TEST(AnalysisPages, MakerAdviceCaptionNamesButtonAndProgramme) {
    EXPECT_EQ(MakerAdviceCaption("营养素", "肝郁气滞"), "营养素 — 肝郁气滞");
    EXPECT_EQ(MakerAdviceCaption("禁  忌", "肝郁气滞"), "禁忌 — 肝郁气滞");
    EXPECT_EQ(MakerAdviceCaption("针  灸", ""), "针灸 — ");
}

TEST(AnalysisPages, CaptionsGuidanceAndTheFloatingList) {
    EXPECT_EQ(AnalysisPageCaption(0), "体能状况");
    EXPECT_EQ(AnalysisPageCaption(7), "资料打印");
    EXPECT_EQ(AnalysisPageGuidance(6), "请将症状与处置数据详细纪录.");
    EXPECT_EQ(AnalysisPageGuidance(8), "");
    for (int page = 0; page < 8; ++page) {
        EXPECT_EQ(ProgrammeListFloatsOver(page), page >= 2 && page <= 4) << page;
    }
}

TEST(BalanceFigure, ModesLabelsAndValues) {
    EnergyIndices e;
    e.Eci = 88.26;
    e.MeridianBalance = 9.96;
    EXPECT_EQ(BalanceFigureLabel(0), "");
    EXPECT_EQ(BalanceFigureValue(e, 0), "");
    EXPECT_EQ(BalanceFigureLabel(1), "整体平衡指标");
    EXPECT_EQ(BalanceFigureValue(e, 1), "88.3");
    EXPECT_EQ(BalanceFigureLabel(2), "经络平衡指标");
    EXPECT_EQ(BalanceFigureValue(e, 2), "10.0");
    EXPECT_EQ(BalanceFigureChoice(0), " Disable");
    EXPECT_EQ(BalanceFigureChoice(1), "  E.C.I.");
    EXPECT_EQ(BalanceFigureChoice(2), "Average");
    EXPECT_EQ(ValidBalanceFigureMode(2), 2);
    EXPECT_EQ(ValidBalanceFigureMode(7), 1);
    EXPECT_EQ(ValidBalanceFigureMode(-1), 1);
}

}  // namespace
}  // namespace olva
