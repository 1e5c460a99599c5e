// Manual entry: cells, Enter movement, the buffer of each mode and what Store writes.

#include "records/manualentry.h"

#include <gtest/gtest.h>

#include "model/datetime.h"
#include "model/meridianmodel.h"
#include "store/schema.h"
#include "store/testutil.h"
#include "records/subjectedit.h"

namespace olva::records {
namespace {

TEST(ManualEntryCells, Normalisation) {
    struct Case {
        const char* typed;
        bool valid;
        const char* shown;
    };
    const Case cases[] = {
        {"250", true, "200.0"},  {"200", true, "200.0"},  {"0.05", true, ""},
        {"0.09", true, ""},      {"0", true, ""},         {"", true, ""},
        {"  ", true, ""},        {"-5", true, ""},        {"0.1", true, "  0.1"},
        {"12.5", true, " 12.5"}, {"12.46", true, " 12.5"}, {".5", true, "  0.5"},
        {"7.", true, "  7.0"},   {" 33 ", true, " 33.0"}, {"1.2.3", false, "1.2.3"},
        {"-", false, "-"},       {".", false, "."},       {"1-2", false, "1-2"},
        {"--1", false, "--1"},   {"1e5", false, "1e5"},
    };
    for (const Case& c : cases) {
        const CellOutcome out = NormaliseCell(c.typed);
        EXPECT_EQ(out.valid, c.valid) << c.typed;
        EXPECT_EQ(out.text, c.shown) << c.typed;
        EXPECT_EQ(out.empty, std::string(c.shown).find_first_not_of(' ') == std::string::npos)
            << c.typed;
    }
}

TEST(ManualEntryCells, StoredValues) {
    struct Case {
        const char* text;
        std::optional<double> value;
    };
    const Case cases[] = {{"", 0.0},       {"  0.1", 0.1}, {"200.0", 200.0}, {"350", 200.0},
                          {"-3", 0.0},     {"0.05", 0.05}, {"x", std::nullopt}, {"..", std::nullopt}};
    for (const Case& c : cases) EXPECT_EQ(StoredValue(c.text), c.value) << c.text;
}

TEST(ManualEntryCells, OnlyDigitsPointAndMinusReachACell) {
    for (char c : std::string("0123456789.-")) EXPECT_TRUE(IsCellCharacter(c)) << c;
    for (char c : std::string("aZ+e, /\t")) EXPECT_FALSE(IsCellCharacter(c)) << c;
}

TEST(ManualEntryCells, EnterMovesAlongRowOneThenRowTwo) {
    struct Case {
        GridCell from, to;
    };
    const Case cases[] = {{{1, 1}, {1, 2}}, {{1, 11}, {1, 12}}, {{1, 12}, {2, 1}},
                          {{2, 1}, {2, 2}}, {{2, 11}, {2, 12}}, {{2, 12}, {2, 12}}};
    for (const Case& c : cases) {
        EXPECT_EQ(NextCellOnEnter(c.from), c.to) << c.from.row << "," << c.from.column;
    }
}

TEST(ManualEntryCells, TabGoesRoundTheGridBothWays) {
    struct Case {
        GridCell from, forward, back;
    };
    const Case cases[] = {{{1, 1}, {1, 2}, {2, 12}},   {{1, 12}, {2, 1}, {1, 11}},
                          {{2, 1}, {2, 2}, {1, 12}},   {{2, 11}, {2, 12}, {2, 10}},
                          {{2, 12}, {1, 1}, {2, 11}}};
    for (const Case& c : cases) {
        EXPECT_EQ(NextCellOnTab(c.from, true), c.forward) << c.from.row << "," << c.from.column;
        EXPECT_EQ(NextCellOnTab(c.from, false), c.back) << c.from.row << "," << c.from.column;
    }
}

TEST(ManualEntryCells, CellsOfTheDisplayPositions) {
    for (int k = 1; k <= 24; ++k) {
        const GridCell cell = CellOfPosition(k);
        EXPECT_EQ(PositionAtCell(cell.row, cell.column), k);
    }
    EXPECT_EQ(CellOfPosition(7), (GridCell{2, 1}));
    EXPECT_EQ(CellOfPosition(13), (GridCell{1, 7}));
    EXPECT_EQ(CellOfPosition(24), (GridCell{2, 12}));
    EXPECT_EQ(PositionAtCell(3, 1), 0);
    EXPECT_EQ(PositionAtCell(1, 13), 0);
    // In table order the cell at row 2, column 7 holds point 19 (SP right) and the cell at
    // row 1, column 6 point 6 (LI left).
    const MeridianModel model;
    EXPECT_EQ(model.Position(PositionAtCell(2, 7)).point, 19);
    EXPECT_EQ(model.Position(PositionAtCell(1, 6)).point, 6);
    // In partner order the cell at row 1, column 2 holds LI left, point 6.
    MeridianConfig partner;
    partner.orderMode = kOrderPartner;
    EXPECT_EQ(MeridianModel(partner).Position(PositionAtCell(1, 2)).point, 6);
}

const double kNow = EncodeDateTime({2026, 5, 2, 14, 5, 9});

TEST(ManualEntryBufferTest, OpeningPerMode) {
    MeasurementRow row;
    row.MeDate = 3999;
    row.MeVota = true;
    row.MEMO1 = "头痛";
    row.ME.fill(42);
    const ManualEntryBuffer old = OpenModify(row, kNow);
    EXPECT_FALSE(old.dateBox);
    EXPECT_EQ(old.pickerDateTime, kNow);
    EXPECT_TRUE(old.high);
    EXPECT_EQ(old.notes, "头痛");
    EXPECT_EQ(old.values[3], 42);
    row.MeDate = 45000.5;
    EXPECT_TRUE(OpenModify(row, kNow).dateBox);
    EXPECT_EQ(OpenModify(row, kNow).pickerDateTime, 45000.5);

    const ManualEntryBuffer added = OpenAdd(kNow);
    EXPECT_TRUE(added.dateBox);
    EXPECT_FALSE(added.high);
    EXPECT_EQ(added.values[0], 0);

    MeasurementRecord record;
    record.MeDate = 0;
    record.MEMO1 = "n";
    ManualEntryBuffer current = OpenCurrent(record, kNow);
    EXPECT_TRUE(current.dateBox);
    EXPECT_EQ(current.pickerDateTime, kNow);
    current.high = true;
    current.values.fill(3);
    ClearBuffer(current, kNow + 1);
    EXPECT_FALSE(current.high);
    EXPECT_EQ(current.values[5], 0);
    EXPECT_EQ(current.pickerDateTime, kNow + 1);
    EXPECT_EQ(current.notes, "n");
}

TEST(ManualEntryBufferTest, DateTimeToWholeSeconds) {
    const double date = EncodeDate(2025, 12, 31);
    const double time = EncodeDateTime({1899, 12, 30, 23, 59, 58}) + 0.4 / 86400;
    EXPECT_EQ(StoredDateTime(true, date + 0.7, time),
              EncodeDateTime({2025, 12, 31, 23, 59, 58}));
    EXPECT_EQ(StoredDateTime(false, date, time), 0);
}

class ManualEntryStore : public ::testing::TestWithParam<store::test::Engine> {
protected:
    void SetUp() override {
        db = store::test::FreshMainDatabase(GetParam());
        SubjectFields f;
        f.CustNo = "M01";
        f.Name = "李";
        subject = ReadSubject(*db, AddSubject(*db, f).rowKey);
        MeasurementRecord r;
        r.MeDate = 45000.25;
        r.ME.fill(30);
        r.Quality.fill(88.5);
        r.MEMO1 = "before";
        CurrentSubject ignored;
        mkey = StoreMeasurement(*db, subject, r, ignored);
    }
    std::unique_ptr<store::Database> db;
    SubjectRecord subject;
    std::int64_t mkey = 0;
};

TEST_P(ManualEntryStore, CorrectionKeepsQualityScoresAndNumber) {
    ManualEntryResult result;
    result.values.fill(55.5);
    result.values[0] = 0;
    result.MeDate = 0;
    result.high = true;
    result.notes = "after";
    UpdateMeasurementRow(*db, mkey, result);
    const std::optional<MeasurementRow> row = ReadMeasurementRow(*db, mkey);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->ME[0], 0);
    EXPECT_EQ(row->ME[23], 55.5);
    EXPECT_EQ(row->MeDate, 0);
    EXPECT_TRUE(row->MeVota);
    EXPECT_EQ(row->MEMO1, "after");
    EXPECT_EQ(row->CustNo, "M01");
    EXPECT_EQ(DecodeQuality(row->STD)[4], 88.5);
}

TEST_P(ManualEntryStore, AddedRowHasNoQualityScores) {
    ManualEntryResult result;  // all cells empty: 24 zeros
    result.MeDate = kNow;
    const std::int64_t added = AppendMeasurementRow(*db, subject.CustNo, result);
    EXPECT_NE(added, mkey);
    const std::optional<MeasurementRow> row = ReadMeasurementRow(*db, added);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->CustNo, "M01");
    EXPECT_EQ(row->STD, "");
    EXPECT_EQ(DecodeQuality(row->STD), (std::array<double, kPointCount>{}));
    EXPECT_EQ(row->ME, (std::array<double, kPointCount>{}));
    EXPECT_EQ(CountMeasurements(*db, "M01"), 2);
    EXPECT_FALSE(ReadMeasurementRow(*db, 9999));
}

TEST(ManualEntryApply, CurrentMeasurementKeepsScoresKeyAndSubject) {
    MeasurementRecord record;
    record.Quality.fill(91);
    record.MKEY = 12;
    record.CustNo = "Z9";
    ManualEntryResult result;
    result.values.fill(20);
    result.MeDate = kNow;
    result.high = true;
    result.notes = "x";
    ApplyToRecord(result, record);
    EXPECT_EQ(record.ME[7], 20);
    EXPECT_EQ(record.Quality[7], 91);
    EXPECT_EQ(record.MKEY, 12);
    EXPECT_EQ(record.CustNo, "Z9");
    EXPECT_TRUE(record.MeVota);
    EXPECT_EQ(record.MeDate, kNow);
}

INSTANTIATE_TEST_SUITE_P(Engines, ManualEntryStore, store::test::kBothEngines, store::test::EngineName);

}  // namespace
}  // namespace olva::records
