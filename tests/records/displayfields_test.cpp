#include "records/displayfields.h"

#include <gtest/gtest.h>

#include "model/datetime.h"
#include "records/schema.h"

namespace olva::records {
namespace {

class DisplayFieldsTest : public ::testing::Test {
protected:
    DisplayFieldsTest() : db_(Database::InMemory()) { CreateSchema(*db_, FileLayout::kMain); }
    std::unique_ptr<Database> db_;
};

TEST_F(DisplayFieldsTest, SubjectRows) {
    Cursor c(*db_, "OvCust", std::nullopt, {{"CustNo"}});
    struct Row {
        const char* no;
        bool male;
        double birth;
        double latest;
    };
    const Row rows[] = {{"A", true, 0, 0},
                        {"B", false, 4000, 0},
                        {"C", false, EncodeDate(1980, 6, 1), EncodeDateTime({2024, 3, 5, 14, 7, 9})}};
    for (const Row& r : rows) {
        c.Append();
        c.SetText("CustNo", r.no);
        c.SetFlag("Sex", r.male);
        c.SetDateTime("DBirth", r.birth);
        c.SetDateTime("PREMEA", r.latest);
        c.Post();
    }
    double now = EncodeDate(2020, 6, 1);
    c.SetDisplayHook(SubjectDisplayHook([now] { return now; }, DateTimeFormat::Iso()));
    c.First();
    EXPECT_EQ(c.Display("RENO"), "1");
    EXPECT_EQ(c.Display("Sex_S"), "男");
    EXPECT_EQ(c.Display("DBIRTH_C"), "");
    EXPECT_EQ(c.Display("MEAGE"), "");
    EXPECT_EQ(c.Display("PREMEA_C"), "");
    c.Next();
    EXPECT_EQ(c.Display("Sex_S"), "女");
    EXPECT_EQ(c.Display("DBIRTH_C"), "") << "4000 days or less is no birth date";
    c.Next();
    EXPECT_EQ(c.Display("RENO"), "3");
    EXPECT_EQ(c.Display("DBIRTH_C"), "1980-06-01");
    EXPECT_EQ(c.Display("MEAGE"), "40.0");
    EXPECT_EQ(c.Display("PREMEA_C"), "2024-03-05 14:07:09");
    // Switched off while a row is written, on again afterwards.
    c.SetDisplayEnabled(false);
    EXPECT_EQ(c.Display("RENO"), "");
    c.SetDisplayEnabled(true);
    EXPECT_EQ(c.Display("RENO"), "3");
}

TEST_F(DisplayFieldsTest, MeasurementRows) {
    Cursor c(*db_, "OvData");
    c.Append();
    c.SetDateTime("MeDate", EncodeDateTime({2020, 6, 1, 8, 30, 0}));
    c.SetFlag("MeVota", true);
    c.Post();
    c.Append();
    c.SetDateTime("MeDate", 0);
    for (int p = 1; p <= 24; ++p) c.SetDouble("ME" + std::to_string(p), p <= 12 ? 10 : 20);
    c.Post();
    double birth = EncodeDate(1980, 6, 1);
    c.SetDisplayHook(MeasurementDisplayHook([&] { return birth; }, DateTimeFormat::Iso()));
    c.First();
    EXPECT_EQ(c.Display("STNO"), "1");
    EXPECT_EQ(c.Display("MEDATE_C"), "2020-06-01");
    EXPECT_EQ(c.Display("MEDATE_T"), "08:30:00");
    EXPECT_EQ(c.Display("MEVOTA_C"), "HI");
    EXPECT_EQ(c.Display("Mea_Age"), "40.0");
    EXPECT_EQ(c.Display("Dta_Avg"), "0.0");
    c.Next();
    EXPECT_EQ(c.Display("MEVOTA_C"), "NRM");
    EXPECT_EQ(c.Display("MEDATE_C"), "");
    EXPECT_EQ(c.Display("Dta_Avg"), "15.0");
    birth = 0;
    c.First();
    EXPECT_EQ(c.Display("Mea_Age"), "");
}

TEST(PointValuePattern, AtMostOneDecimalNoForcedDigits) {
    const std::pair<double, const char*> cases[] = {
        {0, ""}, {12.5, "12.5"}, {12, "12"}, {0.5, ".5"}, {200, "200"}, {99.96, "100"}, {0.04, ""},
    };
    for (auto [v, text] : cases) EXPECT_EQ(FormatPointValue(v), text) << v;
}

}  // namespace
}  // namespace olva::records
