#include "records/displayfields.h"

#include <gtest/gtest.h>

#include <vector>

#include "model/datetime.h"
#include "records/recordlisttext.h"

namespace olva::records {
namespace {

// The display-only fields of a subject list: RENO, Sex_S, DBIRTH_C, MEAGE, PREMEA_C.
TEST(DisplayFieldsTest, SubjectRows) {
    struct Row {
        const char* no;
        bool male;
        double birth;
        double latest;
    };
    const Row rows[] = {{"A", true, 0, 0},
                        {"B", false, 4000, 0},
                        {"C", false, EncodeDate(1980, 6, 1), EncodeDateTime({2024, 3, 5, 14, 7, 9})}};
    std::vector<SubjectRecord> subjects;
    for (const Row& r : rows) {
        SubjectRecord s;
        s.CustNo = r.no;
        s.Sex = r.male;
        s.DBirth = r.birth;
        s.PREMEA = r.latest;
        subjects.push_back(s);
    }
    const double now = EncodeDate(2020, 6, 1);
    const DateTimeFormat iso = DateTimeFormat::Iso();
    auto cell = [&](int row, int column) {
        return SubjectCellText(subjects[static_cast<std::size_t>(row)], column, row + 1, now, iso);
    };
    EXPECT_EQ(cell(0, 0), "1");
    EXPECT_EQ(cell(0, 3), "男");
    EXPECT_EQ(cell(0, 4), "");
    EXPECT_EQ(cell(0, 5), "");
    EXPECT_EQ(cell(0, 6), "");
    EXPECT_EQ(cell(1, 3), "女");
    EXPECT_EQ(cell(1, 4), "") << "4000 days or less is no birth date";
    EXPECT_EQ(cell(2, 0), "3");
    EXPECT_EQ(cell(2, 4), "1980-06-01");
    EXPECT_EQ(cell(2, 5), "40.0");
    EXPECT_EQ(cell(2, 6), "2024-03-05 14:07:09");
}

// The display-only fields of a measurement list: STNO, MEDATE_C, MEDATE_T, MEVOTA_C,
// Mea_Age, Dta_Avg.
TEST(DisplayFieldsTest, MeasurementRows) {
    MeasurementRow first;
    first.MeDate = EncodeDateTime({2020, 6, 1, 8, 30, 0});
    first.MeVota = true;
    MeasurementRow second;
    second.MeDate = 0;
    for (int p = 1; p <= 24; ++p) second.ME[static_cast<std::size_t>(p - 1)] = p <= 12 ? 10 : 20;
    double birth = EncodeDate(1980, 6, 1);
    const DateTimeFormat iso = DateTimeFormat::Iso();
    EXPECT_EQ(MeasurementCellText(first, 0, 1, birth, iso), "1");
    EXPECT_EQ(MeasurementCellText(first, 1, 1, birth, iso), "2020-06-01");
    EXPECT_EQ(MeasurementCellText(first, 2, 1, birth, iso), "08:30:00");
    EXPECT_EQ(MeasurementCellText(first, 5, 1, birth, iso), "HI");
    EXPECT_EQ(MeasurementCellText(first, 4, 1, birth, iso), "40.0");
    EXPECT_EQ(MeasurementCellText(first, 3, 1, birth, iso), "0.0");
    EXPECT_EQ(MeasurementCellText(second, 5, 2, birth, iso), "NRM");
    EXPECT_EQ(MeasurementCellText(second, 1, 2, birth, iso), "");
    EXPECT_EQ(MeasurementCellText(second, 3, 2, birth, iso), "15.0");
    birth = 0;
    EXPECT_EQ(MeasurementCellText(first, 4, 1, birth, iso), "");
}

TEST(PointValuePattern, AtMostOneDecimalNoForcedDigits) {
    const std::pair<double, const char*> cases[] = {
        {0, ""}, {12.5, "12.5"}, {12, "12"}, {0.5, ".5"}, {200, "200"}, {99.96, "100"}, {0.04, ""},
    };
    for (auto [v, text] : cases) EXPECT_EQ(FormatPointValue(v), text) << v;
}

// Where a stored measurement went, with the date as the system writes it (a slashed form
// here) and the time to the minute.
TEST(StoredStatus, NamesSubjectDateAndTime) {
    DateTimeFormat slashed = DateTimeFormat::Iso();
    slashed.shortDate = [](double v) {
        const CalendarDateTime t = DecodeDateTime(v);
        return std::to_string(t.year) + "/" + std::to_string(t.month) + "/" + std::to_string(t.day);
    };
    struct Case {
        const char* number;
        const char* name;
        double date;
        const char* want;
    };
    const Case cases[] = {
        {"P001", "王小明", EncodeDateTime({2026, 12, 13, 10, 30, 59}),
         "已储存至 P001 王小明 2026/12/13 10:30"},
        {" P001  ", " 王小明 ", EncodeDateTime({2026, 1, 2, 9, 5, 0}),
         "已储存至 P001 王小明 2026/1/2 09:05"},
        {"P002", "", EncodeDateTime({2026, 12, 13, 0, 0, 0}), "已储存至 P002 2026/12/13 00:00"},
        {"P003", "李芳", 0, "已储存至 P003 李芳"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StoredStatusText(c.number, c.name, c.date, slashed), c.want) << c.want;
    }
}

}  // namespace
}  // namespace olva::records
