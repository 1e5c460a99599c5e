// Condition rows and programmes against hand-made analyses: the test of each position,
// musts, required rows, the age rule and the order of the results.

#include "analysis/programmematching.h"

#include <gtest/gtest.h>

#include "model/datetime.h"
#include "model/pointindex.h"

namespace olva {
namespace {

const double kNow = EncodeDateTime({2026, 6, 1, 9, 0, 0});

SubjectData Subject(bool male, double birth = 0) {
    SubjectData s;
    s.Sex = male;
    s.DBirth = birth;
    return s;
}

// A row with one code at one position (1-based) and optional must-positions.
ProgrammeCondition Row(std::string cond, std::string must = "") {
    ProgrammeCondition r;
    r.ProCond = std::move(cond);
    r.ProAnd = std::move(must);
    return r;
}

std::string Code(std::initializer_list<std::pair<int, char>> codes) {
    std::string s(24, '0');
    for (auto [position, c] : codes) s[position - 1] = c;
    return s;
}

EnergyIndices WithMeridian(int meridian, int left, int right) {
    EnergyIndices e;
    e.PointState[LeftPoint(meridian) - 1] = left;
    e.PointState[RightPoint(meridian) - 1] = right;
    return e;
}

constexpr int kLU = 1, kLR = 8, kBL = 10;

TEST(ConditionHolds, LungRowHoldsExactlyWhenBothLungPointsAreHigh) {
    struct Case {
        int left, right;
        bool holds;
    };
    const Case cases[] = {{1, 1, true}, {2, 3, true}, {1, 0, false}, {0, 1, false},
                          {1, -1, false}, {0, 0, false}, {-1, -1, false}};
    for (const std::string& must : {std::string(), Code({{6, '1'}})}) {
        for (const Case& c : cases) {
            EXPECT_EQ(ConditionHolds(Row(Code({{6, '2'}}), must), WithMeridian(kLU, c.left, c.right),
                                     Subject(true), kNow),
                      c.holds)
                << "must '" << must << "' L " << c.left << " R " << c.right;
        }
    }
}

TEST(ConditionHolds, ZeroCodeWithMustAtPositionOneHoldsExactlyForNormalEnergy) {
    for (int level : {-3, -1, 0, 1, 2}) {
        EnergyIndices e;
        e.EnergyLevel = level;
        EXPECT_EQ(ConditionHolds(Row(Code({}), Code({{1, '1'}})), e, Subject(true), kNow),
                  level == 0)
            << level;
        // Code 0 at a position that is not a must never holds.
        EXPECT_FALSE(ConditionHolds(Row(Code({})), e, Subject(true), kNow)) << level;
    }
}

TEST(ConditionHolds, SexAloneMakesTheRowHoldWhateverTheEnergy) {
    const ProgrammeCondition row = Row(Code({{1, '1'}, {24, '2'}}));
    for (int level : {-2, 0, 2}) {
        EnergyIndices e;
        e.EnergyLevel = level;
        EXPECT_FALSE(ConditionHolds(row, e, Subject(true), kNow)) << level;
        EXPECT_TRUE(ConditionHolds(row, e, Subject(false), kNow)) << level;
    }
    // Code 3 at the sex position never holds, and being a must it fails the row.
    EnergyIndices low;
    low.EnergyLevel = -1;
    EXPECT_FALSE(ConditionHolds(Row(Code({{1, '1'}, {24, '3'}})), low, Subject(false), kNow));
}

TEST(ConditionHolds, EnergyRangeComparesTheWholePartOfTheAverage) {
    struct Case {
        char code;
        double eng, average;
        bool holds;
    };
    const Case cases[] = {{'5', 40, 40.9, false}, {'5', 40, 41.0, true}, {'4', 40, 40.9, true},
                          {'4', 40, 41.0, false}, {'6', 40, 39.99, true}, {'6', 40, 40.0, false},
                          {'7', 40, 10.0, false}};
    for (const Case& c : cases) {
        ProgrammeCondition row = Row(Code({{1, c.code}}));
        row.ProEng = c.eng;
        EnergyIndices e;
        e.Average = c.average;
        EXPECT_EQ(ConditionHolds(row, e, Subject(true), kNow), c.holds)
            << c.code << " " << c.eng << " " << c.average;
    }
}

TEST(ConditionHolds, LevelPositionsFollowTheirDirection) {
    struct Case {
        int position;
        char code;
        int level;
        bool holds;
    };
    const Case cases[] = {
        {2, '1', -1, true},  {2, '1', 1, false}, {2, '2', 2, true},  {2, '3', -2, true},
        {2, '3', 0, false},  {3, '1', -1, true}, {3, '2', 1, true},  {3, '3', 2, true},
        {3, '1', 0, false},  {4, '1', 1, true},  {4, '1', -1, false}, {4, '2', -1, true},
        {4, '2', 1, false},  {4, '3', -3, true}, {5, '1', 2, true},  {5, '2', 1, true},
        {5, '3', 0, false},  {2, '4', -1, false}, {5, '4', 3, false},
    };
    for (const Case& c : cases) {
        EnergyIndices e;
        (c.position == 2   ? e.UpperLowerLevel
         : c.position == 3 ? e.LeftRightLevel
         : c.position == 4 ? e.YinYangLevel
                           : e.AutonomicLevel) = c.level;
        EXPECT_EQ(ConditionHolds(Row(Code({{c.position, c.code}})), e, Subject(true), kNow),
                  c.holds)
            << "position " << c.position << " code " << c.code << " level " << c.level;
    }
}

TEST(ConditionHolds, MeridianAndElementPositionsReadTheirOwnMeridianAndRow) {
    // Position 14 is LR, 17 BL: each reads its own points only.
    EXPECT_TRUE(ConditionHolds(Row(Code({{14, '2'}})), WithMeridian(kLR, 1, 2), Subject(true), kNow));
    EXPECT_FALSE(ConditionHolds(Row(Code({{13, '2'}})), WithMeridian(kLR, 1, 2), Subject(true), kNow));
    EXPECT_TRUE(ConditionHolds(Row(Code({{17, '1'}})), WithMeridian(kBL, -1, -1), Subject(true), kNow));
    EXPECT_TRUE(ConditionHolds(Row(Code({{17, '3'}})), WithMeridian(kBL, 0, -1), Subject(true), kNow));
    // Fire (position 19) reads the row of both fires, water (22) row 5.
    EnergyIndices e;
    e.ElementState[6][0] = 1;
    e.ElementState[5][0] = -2;
    EXPECT_TRUE(ConditionHolds(Row(Code({{19, '2'}})), e, Subject(true), kNow));
    EXPECT_TRUE(ConditionHolds(Row(Code({{22, '1'}})), e, Subject(true), kNow));
    EXPECT_FALSE(ConditionHolds(Row(Code({{18, '3'}})), e, Subject(true), kNow));
}

TEST(ConditionHolds, AgeBoundsAndTheAgeThatIsNotKnown) {
    const double born1970 = EncodeDate(1970, 12, 31);  // 56 in 2026 by calendar years
    struct Case {
        const char* what;
        double birth;
        char code;
        int low, high;
        bool holds;
    };
    const Case cases[] = {
        {"at least 56", born1970, '1', 56, 0, true},
        {"at least 57", born1970, '1', 57, 0, false},
        {"at most 56", born1970, '2', 0, 56, true},
        {"at most 55", born1970, '2', 0, 55, false},
        {"56 within 50-60", born1970, '3', 50, 60, true},
        {"56 outside 57-60", born1970, '3', 57, 60, false},
        // Born this year: the age position is left out, so nothing holds in the row.
        {"born this year", EncodeDate(2026, 1, 2), '1', 0, 0, false},
        // No birth date: the age is unknown and left out, not counted from 1899.
        {"no birth date", 0, '1', 100, 0, false},
        {"birth date of 4000 days", 4000, '2', 0, 200, false},
        {"birth date of 4001 days", 4001, '1', 100, 0, true},
    };
    for (const Case& c : cases) {
        ProgrammeCondition row = Row(Code({{23, c.code}}));
        row.ProAGL = c.low;
        row.ProAGH = c.high;
        EXPECT_EQ(ConditionHolds(row, EnergyIndices{}, Subject(true, c.birth), kNow), c.holds)
            << c.what;
    }
    // A left-out age position is no must: the other positions decide.
    ProgrammeCondition row = Row(Code({{23, '1'}, {24, '1'}}));
    row.ProAGL = 200;
    EXPECT_TRUE(ConditionHolds(row, EnergyIndices{}, Subject(true, 0), kNow));
    EXPECT_FALSE(ConditionHolds(row, EnergyIndices{}, Subject(true, born1970), kNow));
}

TEST(ConditionHolds, EmptyBlankOrShortCodesReadAsZeros) {
    EnergyIndices normal;
    EnergyIndices low;
    low.EnergyLevel = -1;
    for (const char* cond : {"", "    ", "                        ", "x"}) {
        // Must at position 1, code 0: holds only for normal energy.
        EXPECT_TRUE(ConditionHolds(Row(cond, "1"), normal, Subject(true), kNow)) << cond;
        EXPECT_FALSE(ConditionHolds(Row(cond, "1"), low, Subject(true), kNow)) << cond;
        EXPECT_FALSE(ConditionHolds(Row(cond, "   "), normal, Subject(true), kNow)) << cond;
    }
    EXPECT_EQ(ConditionCodes("12a"), (std::array<int, 24>{1, 2}));
}

TEST(ProgrammeMatches, RequiredRowsMustHoldAndOneRowMust) {
    const ProgrammeCondition holds = Row(Code({{24, '1'}}));
    const ProgrammeCondition fails = Row(Code({{24, '2'}}));
    auto required = [](ProgrammeCondition r) {
        r.ProFlg = true;
        return r;
    };
    struct Case {
        const char* what;
        std::vector<ProgrammeCondition> rows;
        bool matches;
    };
    const Case cases[] = {
        {"no rows", {}, false},
        {"holding row then failing required row", {holds, required(fails)}, false},
        {"failing required row first", {required(fails), holds}, false},
        {"holding row and failing optional row", {fails, holds}, true},
        {"only failing rows", {fails, fails}, false},
        {"holding required row", {required(holds)}, true},
    };
    for (const Case& c : cases) {
        TherapyProgramme p;
        p.conditions = c.rows;
        EXPECT_EQ(ProgrammeMatches(p, EnergyIndices{}, Subject(true), kNow), c.matches) << c.what;
    }
}

TEST(MatchProgrammes, KeepsTheCollectionOrderUpToTheLimit) {
    std::vector<TherapyProgramme> collection;
    for (int i = 0; i < 6; ++i) {
        TherapyProgramme p;
        p.MKEY = i + 1;
        p.ProName = "P" + std::to_string(i);
        p.conditions = {Row(Code({{24, i % 2 ? '2' : '1'}}))};
        collection.push_back(p);
    }
    const auto all = MatchProgrammes(collection, EnergyIndices{}, Subject(true), kNow);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].MKEY, 1);
    EXPECT_EQ(all[1].MKEY, 3);
    EXPECT_EQ(all[2].MKEY, 5);
    EXPECT_EQ(MatchProgrammes(collection, EnergyIndices{}, Subject(true), kNow, 2).size(), 2u);
}

}  // namespace
}  // namespace olva
