// The small rules of a calibration.

#include <gtest/gtest.h>

#include "measuring/calibrationrules.h"

namespace olva::measuring {
namespace {

TEST(CalibrationRules, TrimOfOneCycle) {
    struct Case {
        CalibrationPhase phase;
        int trim, target, reading;
        int next;
        bool send;
    };
    const Case cases[] = {
        {CalibrationPhase::kStandard, 20, 4000, 3940, 30, true},   // g 60, step 10
        {CalibrationPhase::kStandard, 30, 4000, 3998, 30, false},  // g 2, step 0
        {CalibrationPhase::kStandard, 30, 4000, 3995, 31, false},  // g 5 -> step 1, |g| > 4
        {CalibrationPhase::kStandard, 30, 4000, 3996, 31, false},  // g 4: not sent
        {CalibrationPhase::kStandard, 30, 4000, 4060, 20, true},   // too high: down
        {CalibrationPhase::kStandard, 250, 4000, 3000, 255, true},  // at most 255
        {CalibrationPhase::kStandard, 5, 4000, 4300, 0, true},      // not below 0
        {CalibrationPhase::kHigh, 20, 4000, 3990, 23, true},        // g 10, step round(2.5)
        {CalibrationPhase::kHigh, 23, 4000, 3997, 24, false},       // g 3: not sent
        {CalibrationPhase::kHigh, 24, 4000, 3996, 25, true},        // g 4 > 3
    };
    for (const Case& c : cases) {
        const TrimStep step = NextTrim(c.trim, c.target, c.reading, c.phase);
        EXPECT_EQ(step.trim, c.next) << c.trim << " " << c.reading;
        EXPECT_EQ(step.send, c.send || (c.phase == CalibrationPhase::kStandard &&
                                        std::abs(c.target - c.reading) > 4))
            << c.trim << " " << c.reading;
    }
}

TEST(CalibrationRules, TrimRegistersWithoutANumberTakeTheirDefaults) {
    EXPECT_EQ(TrimsFromTexts({"1E", "1D", "1E", "1D"}), (TrimRegisters{30, 29, 30, 29}));
    EXPECT_EQ(TrimsFromTexts({"", "zz", "0", "FF"}), (TrimRegisters{30, 29, 0, 255}));
    EXPECT_EQ(TrimsFromTexts({"21", "", "", "1"}), (TrimRegisters{0x21, 29, 30, 1}));
}

TEST(CalibrationRules, WhichSoundsPlayATone) {
    EXPECT_TRUE(ToneAllowed(Sound::kStandard, ToneRule::kStandardOnly));
    EXPECT_TRUE(ToneAllowed(Sound::kStandard, ToneRule::kStandardOrSingle));
    EXPECT_FALSE(ToneAllowed(Sound::kSingle, ToneRule::kStandardOnly));
    EXPECT_TRUE(ToneAllowed(Sound::kSingle, ToneRule::kStandardOrSingle));
    EXPECT_FALSE(ToneAllowed(Sound::kMute, ToneRule::kStandardOnly));
    EXPECT_FALSE(ToneAllowed(Sound::kMute, ToneRule::kStandardOrSingle));
}

TEST(CalibrationRules, PassTests) {
    EXPECT_TRUE(RegisterPhasePasses(4000, 3970));
    EXPECT_FALSE(RegisterPhasePasses(4000, 3969));
    EXPECT_TRUE(RegisterPhasePasses(4000, 4030));
    EXPECT_FALSE(RegisterPhasePasses(4000, 4031));
    EXPECT_TRUE(SettingsPhasePasses(2800));
    EXPECT_FALSE(SettingsPhasePasses(2799));
}

TEST(CalibrationRules, GaugeOfAPhase) {
    const CalibrationGaugeScale scale(440, 175);  // 400 px for 1500 ms, 160 px for 60 µA
    struct Case {
        uint32_t ms;
        double deviation;
        GaugePoint at;
    };
    const Case cases[] = {
        {0, 0, {40, 80}},       {1500, 0, {440, 80}},  {750, 30, {240, 0}},
        {750, -30, {240, 160}}, {750, -45, {240, 160}}, {3000, 10, {440, 53}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(scale.At(c.ms, c.deviation), c.at) << c.ms << " " << c.deviation;
    }
    EXPECT_EQ(CalibrationBarPercent(750), 50);
    EXPECT_EQ(CalibrationBarPercent(1600), 100);
}

TEST(CalibrationRules, Texts) {
    EXPECT_EQ(FormatCalibrationMicroAmps(197.04), "197 uA");
    EXPECT_EQ(FormatCalibrationMicroAmps(0), "  0 uA");
    EXPECT_EQ(DeviationText(4000), "4000");
    EXPECT_EQ(DeviationText(4000, 3940), "4000:3940");
}

}  // namespace
}  // namespace olva::measuring
