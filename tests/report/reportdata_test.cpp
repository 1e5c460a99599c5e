#include "report/reportdata.h"

#include <gtest/gtest.h>

#include "store/schema.h"
#include "store/testutil.h"

namespace olva {
namespace {

class StoredReport : public ::testing::TestWithParam<store::test::Engine> {
protected:
    void SetUp() override {
        db_ = store::test::FreshMainDatabase(GetParam());
        db_->Execute(
            "INSERT INTO OvCust (CustNo, Name, Sex, DBirth, Addr, Tel) "
            "VALUES ('A001', '王小明', 1, 29500, '台北市', '02')");
        std::string columns, values;
        for (int p = 1; p <= 24; ++p) {
            columns += ",ME" + std::to_string(p);
            values += "," + std::to_string(30 + 2 * p);
        }
        db_->Execute("INSERT INTO OvData (CustNo, MeDate, MeVota, MEMO1, STD" + columns +
                     ") VALUES (' a001', 46000.5, 1, '主诉：失眠', ''" + values + ")");
        db_->Execute("INSERT INTO OvData (CustNo, MeDate, MeVota, MEMO1, STD" + columns +
                     ") VALUES ('Z999', 46000.5, 0, '', ''" + values + ")");
        // A programme for every male subject, and one for every female subject.
        db_->Execute(
            "INSERT INTO OvPro (ProNo, ProName, ProData) VALUES ('P1', '男性调理', '说明一'), "
            "('P2', '女性调理', '说明二')");
        db_->Execute(
            "INSERT INTO OvPrDt (ProNo, ProCond, ProAnd, ProFlg) VALUES "
            "('P1', '000000000000000000000001', '', 0), ('P2', '000000000000000000000002', '', 0)");
    }
    std::unique_ptr<store::Database> db_;
};

TEST_P(StoredReport, ReadsTheRowItsSubjectAndItsMatchingProgrammes) {
    const auto content = StoredMeasurementReport(*db_, 1, MeridianModel(), 46005.0);
    ASSERT_TRUE(content.has_value());
    EXPECT_EQ(content->subject.number, "A001");
    EXPECT_EQ(content->subject.name, "王小明");
    EXPECT_EQ(content->subject.address, "台北市");
    EXPECT_TRUE(content->record.MeVota);
    EXPECT_EQ(content->record.ME[23], 78);
    EXPECT_EQ(content->treatmentRecord, "主诉：失眠");
    EXPECT_EQ(content->analysisList.size(), AnalysisList(content->indices).size());
    EXPECT_GT(content->indices.Average, 0);

    const std::vector<ReportProgramme> programmes = MatchingProgrammes(*db_, *content);
    ASSERT_EQ(programmes.size(), 1u);
    EXPECT_EQ(programmes[0].name, "男性调理");
    EXPECT_EQ(programmes[0].description, "说明一");
}

TEST_P(StoredReport, ASubjectNumberWithoutASubjectAndAnUnknownKey) {
    const auto alone = StoredMeasurementReport(*db_, 2, MeridianModel(), 46005.0);
    ASSERT_TRUE(alone.has_value());
    EXPECT_EQ(alone->subject.number, "Z999");
    EXPECT_EQ(alone->subject.name, "");
    EXPECT_EQ(alone->subject.birth, 0);
    EXPECT_FALSE(StoredMeasurementReport(*db_, 7, MeridianModel(), 46005.0).has_value());
}

}  // namespace
INSTANTIATE_TEST_SUITE_P(Engines, StoredReport, store::test::kBothEngines, store::test::EngineName);

}  // namespace olva
