#include "model/meridiantable.h"

#include <cassert>

namespace olva {

namespace {

constexpr Limb H = Limb::kHand;
constexpr Limb F = Limb::kFoot;
constexpr OrganKind Yin = OrganKind::kYinOrgan;
constexpr OrganKind Yang = OrganKind::kYangOrgan;

constexpr std::array<MeridianRow, kMeridianCount> kRows{{
    {"肺经", "LU", "手太阴", "金", "太渊 LU9", "Lung Meridian(LU)", "3am-5am", H, Yin, 6},
    {"心包", "PC", "手厥阴", "相火", "大陵 PC7", "Pericardium Meridian(PC)", "7pm-9pm", H, Yin, 5},
    {"心经", "HT", "手少阴", "君火", "神门 HT7", "Heart Meridian(HT)", "11am-1pm", H, Yin, 4},
    {"小肠", "SI", "手太阳", "君火", "腕骨 SI4", "Small Intestine Meridian(SI)", "1pm-3pm", H, Yang,
     3},
    {"三焦", "TE", "手少阳", "相火", "阳池 TE4", "Triple Energizer Meridian(TE)", "9pm-11pm", H,
     Yang, 2},
    {"大肠", "LI", "手阳明", "金", "阳溪 LI5", "Large Intestine Meridian(LI)", "5am-7am", H, Yang,
     1},
    {"脾经", "SP", "足太阴", "土", "太白 SP3", "Spleen Meridian(SP)", "9am-11am", F, Yin, 12},
    {"肝经", "LR", "足厥阴", "木", "太冲 LR3", "Liver Meridian(LR)", "1am-3am", F, Yin, 11},
    {"肾经", "KI", "足少阴", "水", "大钟 KI4", "Kidney Meridian(KI)", "5pm-7pm", F, Yin, 10},
    {"膀胱", "BL", "足太阳", "水", "束骨 BL65", "Bladder Meridian(BL)", "3pm-5pm", F, Yang, 9},
    {"胆经", "GB", "足少阳", "木", "丘墟 GB40", "Gallbladder Meridian(GB)", "11pm-1am", F, Yang, 8},
    {"胃经", "ST", "足阳明", "土", "冲阳 ST42", "Stomach Meridian(ST)", "7am-9am", F, Yang, 7},
}};

}  // namespace

const std::array<MeridianRow, kMeridianCount>& MeridianTable() { return kRows; }

const MeridianRow& Meridian(int m) {
    assert(m >= 1 && m <= kMeridianCount);
    return kRows[static_cast<std::size_t>(m - 1)];
}

int MeridianByCode(std::string_view code) {
    for (int m = 1; m <= kMeridianCount; ++m) {
        if (kRows[static_cast<std::size_t>(m - 1)].code == code) return m;
    }
    return 0;
}

}  // namespace olva
