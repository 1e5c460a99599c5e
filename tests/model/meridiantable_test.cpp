#include "model/meridiantable.h"

#include <gtest/gtest.h>

namespace olva {
namespace {

TEST(MeridianTable, RowsHoldTheirFixedTexts) {
    struct Case {
        int m;
        std::string_view shortName, code, channel, element, sourcePoint, englishName, time;
    };
    const Case cases[] = {
        {1, "肺经", "LU", "手太阴", "金", "太渊 LU9", "Lung Meridian(LU)", "3am-5am"},
        {2, "心包", "PC", "手厥阴", "相火", "大陵 PC7", "Pericardium Meridian(PC)", "7pm-9pm"},
        {4, "小肠", "SI", "手太阳", "君火", "腕骨 SI4", "Small Intestine Meridian(SI)", "1pm-3pm"},
        {10, "膀胱", "BL", "足太阳", "水", "束骨 BL65", "Bladder Meridian(BL)", "3pm-5pm"},
        {11, "胆经", "GB", "足少阳", "木", "丘墟 GB40", "Gallbladder Meridian(GB)", "11pm-1am"},
        {12, "胃经", "ST", "足阳明", "土", "冲阳 ST42", "Stomach Meridian(ST)", "7am-9am"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m);
        const MeridianRow& row = Meridian(c.m);
        EXPECT_EQ(row.shortName, c.shortName);
        EXPECT_EQ(row.code, c.code);
        EXPECT_EQ(row.channel, c.channel);
        EXPECT_EQ(row.element, c.element);
        EXPECT_EQ(row.sourcePoint, c.sourcePoint);
        EXPECT_EQ(row.englishName, c.englishName);
        EXPECT_EQ(row.timeWindow, c.time);
        EXPECT_EQ(MeridianByCode(c.code), c.m);
    }
    EXPECT_EQ(MeridianByCode("XX"), 0);
}

// Limb and organ kind follow the row number; partners share limb and element and are
// one yin and one yang organ.
TEST(MeridianTable, DerivedColumnsAgreeWithRowNumber) {
    for (int m = 1; m <= kMeridianCount; ++m) {
        SCOPED_TRACE(m);
        const MeridianRow& row = Meridian(m);
        EXPECT_EQ(row.limb, m <= 6 ? Limb::kHand : Limb::kFoot);
        const bool yin = (m - 1) % 6 < 3;
        EXPECT_EQ(row.organKind, yin ? OrganKind::kYinOrgan : OrganKind::kYangOrgan);
        const MeridianRow& partner = Meridian(row.partner);
        EXPECT_EQ(partner.partner, m);
        EXPECT_EQ(partner.limb, row.limb);
        EXPECT_EQ(partner.element, row.element);
        EXPECT_NE(partner.organKind, row.organKind);
    }
}

}  // namespace
}  // namespace olva
