// A calibration with the simulated instrument on a fake clock.

#include <gtest/gtest.h>

#include "calibrationfixture.h"
#include "measuring/calibrationrules.h"

namespace olva::measuring {
namespace {

using test::CalibrationRig;
using test::kPlainVersion;

constexpr CalibrationPhase kStandard = CalibrationPhase::kStandard;
constexpr CalibrationPhase kHigh = CalibrationPhase::kHigh;

// Readings of the gain-trim cycles: G commands and the three readings of each cycle.
std::vector<std::string> Cycles(const CalibrationRig& rig, size_t from, size_t commands) {
    std::vector<std::string> out = rig.Only("GD", from);
    if (out.size() > commands) out.resize(commands);
    return out;
}

TEST(Calibration, OpeningShowsTheKindTargetsAndPreviousRegisters) {
    struct Case {
        const char* version;
        bool registers;
        int targetStandard, targetHigh;
    };
    const Case cases[] = {
        {kOwnFullScaleVersion, true, 4000, 4000},  // registers 0B/0C and 09/0A
        {kPlainVersion, false, 3700, 3650},        // the CPDM pair of the settings
    };
    for (const Case& c : cases) {
        CalibrationRig rig(c.version);
        rig.settings.fullScales.probeStandard = 3700;
        rig.settings.fullScales.probeHigh = 3650;
        rig.instrument->SetRegister(0x0D, 0x21);
        rig.Session().Open();
        EXPECT_EQ(rig.view.registerKind, c.registers) << c.version;
        EXPECT_EQ(rig.view.deviation[0], std::to_string(c.targetStandard));
        EXPECT_EQ(rig.view.deviation[1], std::to_string(c.targetHigh));
        EXPECT_EQ(rig.view.date, "2025-01-02");
        EXPECT_EQ(rig.view.values[0], "off");
        EXPECT_EQ(rig.view.valueColours[0], kValueYellow);
        EXPECT_FALSE(rig.view.controls.stop);
        if (c.registers) {
            ASSERT_TRUE(rig.view.previous);
            EXPECT_EQ(*rig.view.previous, (TrimRegisters{0x21, 0x1D, 0x1E, 0x1D}));
            EXPECT_FALSE(rig.view.current);
        } else {
            EXPECT_EQ(rig.view.meters[0], 0);
            EXPECT_EQ(rig.Only("R").size(), 0u);
        }
    }
}

TEST(Calibration, UnreadableTrimRegistersReadAsTheirDefaults) {
    CalibrationRig rig;
    rig.instrument->InjectFault(SimFault::kDrop, 3 * 4, "R");
    rig.Session().Open();
    ASSERT_TRUE(rig.view.previous);
    EXPECT_EQ(*rig.view.previous, (TrimRegisters{30, 29, 30, 29}));
}

TEST(Calibration, ChoosingTheChannelAimsAtTheChannelPairOnlyInSettingsCalibration) {
    for (const char* version : {kOwnFullScaleVersion, kPlainVersion}) {
        CalibrationRig rig(version);
        rig.settings.fullScales.channelStandard = 3300;
        rig.settings.fullScales.channelHigh = 3200;
        rig.Session().Open();
        // Before a run the status line gives the steps, for the input chosen.
        EXPECT_EQ(rig.view.statusLines.back(), kCalibrationStepsProbe) << version;
        rig.Session().SetInput(CalibrationInput::kChannel);
        EXPECT_EQ(rig.view.statusLines.back(), kCalibrationStepsChannel) << version;
        const bool registers = std::string(version) == kOwnFullScaleVersion;
        EXPECT_EQ(rig.Session().TargetStandard(), registers ? 4000 : 3300) << version;
        EXPECT_EQ(rig.Session().TargetHigh(), registers ? 4000 : 3200) << version;
    }
}

// A whole register calibration: the trims are tuned until the reference reads the register
// full scale, and the registers after it are shown.
TEST(Calibration, RegisterCalibrationTunesTheTrimsToTheFullScale) {
    CalibrationRig rig;
    rig.instrument->SetTunedTrims(0x30, 0x32);
    rig.UseOperator();
    rig.Session().Open();
    rig.Session().Run();
    ASSERT_TRUE(rig.Session().Outcome());
    const CalibrationOutcome& o = *rig.Session().Outcome();
    EXPECT_TRUE(o.registerCalibration);
    EXPECT_TRUE(o.passed);
    EXPECT_NEAR(o.standard, 4000, 4);
    EXPECT_NEAR(o.high, 4000, 3);
    EXPECT_EQ(o.previous, (TrimRegisters{0x1E, 0x1D, 0x1E, 0x1D}));
    // The trims of the probe moved to where it reads its reference; a gap of 3 or less
    // at high potential is left (the last step is not sent).
    EXPECT_NEAR(o.current[0], 0x32, 1);
    EXPECT_EQ(o.current[1], 0x30);
    EXPECT_EQ(o.current[2], 0x1E);
    EXPECT_EQ(o.current[3], 0x1D);
    EXPECT_EQ(rig.view.current, o.current);
    EXPECT_EQ(rig.view.values[0], "pass");
    EXPECT_EQ(rig.view.values[1], "pass");
    EXPECT_EQ(rig.settings.calibration.date, "2026-03-14");
    EXPECT_EQ(rig.view.date, "2026-03-14");
    EXPECT_EQ(rig.saves, 1);
    EXPECT_EQ(rig.view.StatusCount(kCalibrationPassed), 1);
    // Afterwards the status line keeps the outcome.
    EXPECT_EQ(rig.view.statusLines.back(), kCalibrationDonePassed);
    EXPECT_EQ(rig.messages.shown.size(), 0u);
    // Settings are not touched by register calibration.
    EXPECT_EQ(rig.settings.fullScales.probeStandard, 4000);
    // The run starts and ends in idle, with the probe's reference.
    const size_t x = rig.IndexOf("X0000");
    ASSERT_LT(x + 3, rig.Log().size());
    const std::vector<std::string> start(rig.Log().begin() + x, rig.Log().begin() + x + 3);
    EXPECT_EQ(start, (std::vector<std::string>{"X0000", "N0000", "K0001"}));
    EXPECT_EQ(rig.Log().back(), "X0000");
    EXPECT_EQ(rig.view.controls, CalibrationControls{});
    EXPECT_EQ(rig.view.holdLit, 0);
    EXPECT_EQ(rig.view.countdown, "");
}

// Target 4000, a reading of 3940: g = 60, step 10, trim 20 -> 30, sent as G001E in the next
// cycle; a reading of 3998 (g = 2) sends no G in the cycle after it.
TEST(Calibration, StandardPhaseTrimsByASixthOfTheGap) {
    CalibrationRig rig;
    rig.instrument->TouchReference();
    size_t from = 0;
    rig.AtPhase(kStandard, [&] {
        from = rig.Log().size();
        rig.instrument->ScriptReadings({3940, 3940, 3940, 3998, 3998, 3998, 3998, 3998, 3998});
    });
    rig.Session().Open();
    rig.Session().Run();
    EXPECT_EQ(Cycles(rig, from, 11),
              (std::vector<std::string>{"G0014", "D0000", "D0000", "D0000", "G001E", "D0000",
                                        "D0000", "D0000", "D0000", "D0000", "D0000"}));
}

// The high phase starts again at trim 20, sends nothing in its first cycle, moves by a
// quarter of the gap and sends when the gap is above 3.
TEST(Calibration, HighPhaseFirstCycleSendsNoTrim) {
    CalibrationRig rig;
    rig.instrument->TouchReference();
    size_t from = 0;
    rig.AtPhase(kHigh, [&] {
        from = rig.Log().size();
        rig.instrument->ScriptReadings(
            {3990, 3990, 3990, 3997, 3997, 3997, 3995, 3995, 3995, 4000, 4000, 4000});
    });
    rig.Session().Open();
    rig.Session().Run();
    ASSERT_EQ(rig.Log().at(from - 1), "H0000");
    // g = 10: step 3, trim 23 sent; g = 3: step 1 (trim 24), not sent; g = 5: trim 25 sent.
    EXPECT_EQ(Cycles(rig, from, 14),
              (std::vector<std::string>{"D0000", "D0000", "D0000", "G0017", "D0000", "D0000",
                                        "D0000", "D0000", "D0000", "D0000", "G0019", "D0000",
                                        "D0000", "D0000"}));
}

TEST(Calibration, SettingsCalibrationStoresTheMeansPassOrFail) {
    struct Case {
        CalibrationInput input;
        int standard, high;
        bool passed;
    };
    const Case cases[] = {
        {CalibrationInput::kProbe, 3600, 3500, true},
        {CalibrationInput::kProbe, 2700, 3500, false},  // stored all the same
        {CalibrationInput::kChannel, 3400, 2790, false},
    };
    for (const Case& c : cases) {
        CalibrationRig rig(kPlainVersion);
        rig.instrument->SetReferenceCounts(c.standard, c.high);
        rig.UseOperator();
        rig.Session().Open();
        rig.Session().SetInput(c.input);
        rig.Session().Run();
        ASSERT_TRUE(rig.Session().Outcome());
        const CalibrationOutcome& o = *rig.Session().Outcome();
        EXPECT_FALSE(o.registerCalibration);
        EXPECT_EQ(o.passed, c.passed) << c.standard << "/" << c.high;
        EXPECT_EQ(o.standard, c.standard);
        EXPECT_EQ(o.high, c.high);
        EXPECT_EQ(o.targetStandard, 4000);
        const bool probe = c.input == CalibrationInput::kProbe;
        EXPECT_EQ(
            probe ? rig.settings.fullScales.probeStandard : rig.settings.fullScales.channelStandard,
            c.standard);
        EXPECT_EQ(probe ? rig.settings.fullScales.probeHigh : rig.settings.fullScales.channelHigh,
                  c.high);
        EXPECT_EQ(
            probe ? rig.settings.fullScales.channelStandard : rig.settings.fullScales.probeStandard,
            4000);
        EXPECT_EQ(rig.saves, 1);
        // The new values become the targets; "SDV-L:" shows the old target and the new value.
        EXPECT_EQ(rig.Session().TargetStandard(), c.standard);
        EXPECT_EQ(rig.view.deviation[0], "4000:" + std::to_string(c.standard));
        EXPECT_EQ(rig.view.StatusCount(c.passed ? kCalibrationPassed : kCalibrationFailed), 1);
        EXPECT_EQ(rig.view.statusLines.back(),
                  c.passed ? kCalibrationDonePassed : kCalibrationDoneFailed);
        const bool standardPasses = c.standard >= 2800;
        EXPECT_EQ(rig.view.values[0], standardPasses ? "pass" : "failure");
        EXPECT_EQ(rig.view.valueColours[0], standardPasses ? kValueGreen : kValueRed);
        // The lamps at the end: green for a pass, red for a failure.
        const size_t lamps = rig.IndexOf(c.passed ? "F00FF" : "C00FF");
        ASSERT_LT(lamps + 1, rig.Log().size());
        EXPECT_EQ(rig.Log()[lamps + 1], c.passed ? "C0000" : "F0000");
        if (!probe) {
            const std::vector<std::string> start(rig.Log().begin(), rig.Log().begin() + 4);
            EXPECT_EQ(start, (std::vector<std::string>{"X0000", "N00FF", "K0002", "I00FF"}));
        }
    }
}

// A settings file that cannot be written (read-only, a full disk): the run says the values
// could not be stored, with the reason, and does not call it a success; the instrument keeps
// its tuned trims in register calibration, where only the date is lost.
TEST(Calibration, ValuesThatCannotBeStoredAreNoSuccess) {
    for (const bool registers : {false, true}) {
        CalibrationRig rig(registers ? kOwnFullScaleVersion : kPlainVersion);
        if (registers) rig.instrument->SetTunedTrims(0x30, 0x32);
        rig.instrument->SetReferenceCounts(3600, 3500);
        rig.saveResult = {false, "无法写入设定档 /x/OvDefCn6c.ini\nNo space left on device"};
        rig.UseOperator();
        rig.Session().Open();
        rig.Session().Run();
        ASSERT_TRUE(rig.Session().Outcome()) << registers;
        const CalibrationOutcome& o = *rig.Session().Outcome();
        EXPECT_FALSE(o.stored) << registers;
        EXPECT_TRUE(o.passed) << "the readings passed; storing them failed";
        EXPECT_EQ(rig.saves, 1);
        ASSERT_EQ(rig.messages.shown.size(), 1u) << registers;
        EXPECT_EQ(rig.messages.shown[0].first, kInformImportant);
        const std::string& text = rig.messages.shown[0].second;
        EXPECT_EQ(text, std::string(registers ? kCalibrationDateNotStoredMessage
                                              : kCalibrationNotStoredMessage) +
                            "\n无法写入设定档 /x/OvDefCn6c.ini\nNo space left on device");
        EXPECT_EQ(rig.view.StatusCount(kCalibrationPassed), registers ? 1 : 0);
        EXPECT_EQ(rig.view.StatusCount(kCalibrationNotStored), registers ? 0 : 1);
    }
}

// Letting go of the grip 1 s into the hold: the pass starts again from "L0000", no message.
TEST(Calibration, ReleaseDuringTheHoldRestartsThePass) {
    CalibrationRig rig(kPlainVersion);
    rig.instrument->TouchReference();
    bool released = false;
    rig.view.onStatus = [&](const std::string& text) {
        if (text != kCalibrationHolding || released) return;
        released = true;
        const uint32_t now = rig.clock.NowMs();
        rig.pump.PostAt(now + 1000, [&] { rig.instrument->Lift(); });
        rig.pump.PostAt(now + 1500, [&] { rig.instrument->TouchReference(); });
    };
    rig.Session().Open();
    rig.Session().Run();
    EXPECT_TRUE(released);
    EXPECT_EQ(rig.Count("L0000"), 2);
    EXPECT_EQ(rig.view.StatusCount(kCalibrationWaitingProbe), 2);
    EXPECT_EQ(rig.messages.shown.size(), 0u);
    EXPECT_EQ(rig.Session().Errors(), 0);
    ASSERT_TRUE(rig.Session().Outcome());
    EXPECT_TRUE(rig.Session().Outcome()->passed);
}

// A reading of 1500 or less from the second cycle on is a calibration error: yellow lamps,
// tone 3, the previous trims written back, the kind-5 message, and the pass again. In the
// first cycle it is not.
TEST(Calibration, LowReadingFromTheSecondCycleIsACalibrationError) {
    struct Case {
        std::vector<unsigned> script;
        int errors;
    };
    const Case cases[] = {
        {{4000, 4000, 4000, 1200, 1200, 1200}, 1},
        {{1200, 1200, 1200}, 0},
    };
    for (const Case& c : cases) {
        CalibrationRig rig;
        for (unsigned r = 0; r < 4; ++r) {
            rig.instrument->SetRegister(0x0D + r, static_cast<uint8_t>(0x21 + r));
        }
        rig.instrument->TouchReference();
        size_t from = 0;
        rig.AtPhase(kStandard, [&] {
            from = rig.Log().size();
            rig.instrument->ScriptReadings(c.script);
        });
        std::vector<std::string> lampsAtMessage;
        rig.messages.onShow = [&](int, const std::string&) {
            lampsAtMessage = {rig.view.lamps[0].colour == LampColour::kYellow ? "yellow" : "-",
                              rig.view.lamps[1].colour == LampColour::kYellow ? "yellow" : "-"};
        };
        rig.Session().Open();
        rig.Session().Run();
        EXPECT_EQ(rig.Session().Errors(), c.errors);
        ASSERT_EQ(rig.messages.shown.size(), static_cast<size_t>(c.errors));
        EXPECT_EQ(rig.Count("L0000"), 1 + c.errors);
        if (c.errors == 0) continue;
        EXPECT_EQ(rig.messages.shown[0],
                  (std::pair<int, std::string>{kInformAttention, kCalibrationErrorMessage}));
        EXPECT_EQ(lampsAtMessage, (std::vector<std::string>{"yellow", "yellow"}));
        EXPECT_EQ(rig.view.StatusCount(kCalibrationErrorStatus), 1);
        const size_t error = rig.IndexOf("C00FF", from);
        const std::vector<std::string> after(rig.Log().begin() + error,
                                             rig.Log().begin() + error + 7);
        EXPECT_EQ(after, (std::vector<std::string>{"C00FF", "F00FF", "W0D21", "W0E22", "W0F23",
                                                   "W1024", "L0000"}));
        // Tone 3 came before the lamps.
        EXPECT_EQ(rig.Log()[error - 2], "S5662");
        EXPECT_EQ(rig.Log()[error - 1], "S8960");
        // The run went on to completion and stands against the trims it had before.
        ASSERT_TRUE(rig.Session().Outcome());
        EXPECT_EQ(rig.Session().Outcome()->previous, (TrimRegisters{0x21, 0x22, 0x23, 0x24}));
    }
}

TEST(Calibration, SoundChoosesTheTones) {
    struct Case {
        Sound sound;
        bool phaseTicks;  // standard only: phase start and every 300 ms
        int holdTones, phaseEnds, passTone;
    };
    const Case cases[] = {
        {Sound::kStandard, true, 3, 2, 1},
        {Sound::kSingle, false, 3, 2, 1},
        {Sound::kMute, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        CalibrationRig rig(kPlainVersion);
        rig.UseOperator();
        rig.Session().SetSound(c.sound);
        rig.Session().Open();
        rig.Session().Run();
        const int tone7 = rig.Count("SD05D");
        if (c.phaseTicks) {
            EXPECT_GT(tone7, c.holdTones + 8) << static_cast<int>(c.sound);
        } else {
            EXPECT_EQ(tone7, c.holdTones) << static_cast<int>(c.sound);
        }
        EXPECT_EQ(rig.Count("SA060"), c.phaseEnds);
        EXPECT_EQ(rig.Count("S8863"), c.passTone);
        rig.Session().Closing();
        EXPECT_EQ(rig.settings.calibration.sound, c.sound);
    }
}

// Stop while waiting for contact, while holding and during a phase: the run ends at once,
// nothing is stored, the displays read "off".
TEST(Calibration, StopEndsTheRunWithoutStoring) {
    const std::vector<std::function<void(CalibrationRig&)>> stops = {
        [](CalibrationRig& rig) { rig.pump.PostAt(rig.clock.NowMs() + 500, [&rig] {
                                      rig.Session().RequestStop();
                                  }); },
        [](CalibrationRig& rig) {
            rig.instrument->TouchReference();
            rig.view.onStatus = [&rig](const std::string& text) {
                if (text == kCalibrationHolding) {
                    rig.pump.PostAt(rig.clock.NowMs() + 700, [&rig] { rig.Session().RequestStop(); });
                }
            };
        },
        [](CalibrationRig& rig) {
            rig.instrument->TouchReference();
            rig.AtPhase(kStandard, [&rig] {
                rig.pump.PostAt(rig.clock.NowMs() + 800, [&rig] { rig.Session().RequestStop(); });
            });
        },
        [](CalibrationRig& rig) {
            rig.instrument->TouchReference();
            rig.AtPhase(kHigh, [&rig] {
                rig.pump.PostAt(rig.clock.NowMs() + 800, [&rig] { rig.Session().RequestStop(); });
            });
        },
    };
    for (size_t i = 0; i < stops.size(); ++i) {
        CalibrationRig rig(kPlainVersion);
        rig.Session().Open();
        stops[i](rig);
        const uint32_t t0 = rig.clock.NowMs();
        rig.Session().Run();
        EXPECT_LT(rig.clock.NowMs() - t0, 6000u) << i;
        EXPECT_FALSE(rig.Session().Outcome()) << i;
        EXPECT_EQ(rig.saves, 0) << i;
        EXPECT_EQ(rig.settings.fullScales.probeStandard, 4000) << i;
        EXPECT_EQ(rig.settings.calibration.date, "2025-01-02") << i;
        EXPECT_EQ(rig.Log().back(), "X0000") << i;
        EXPECT_EQ(rig.view.values[0], "off") << i;
        EXPECT_EQ(rig.view.values[1], "off") << i;
        EXPECT_EQ(rig.view.controls, CalibrationControls{}) << i;
        EXPECT_EQ(rig.view.lamps[0], LampLook{}) << i;
        EXPECT_EQ(rig.view.statusLines.back(), kCalibrationStopped) << i;
        EXPECT_FALSE(rig.Session().Running());
    }
}

// The instrument pulled out during a phase: its readings are 0, so the phase meets a
// calibration error (the trims cannot be written back), and the pass waits for contact until
// stopped; nothing is stored.
TEST(Calibration, InstrumentPulledOutDuringAPhase) {
    CalibrationRig rig;
    rig.instrument->TouchReference();
    rig.AtPhase(kStandard, [&] {
        rig.platform.UnplugAt(rig.slot, rig.clock.NowMs() + 200);
        rig.pump.PostAt(rig.clock.NowMs() + 3000, [&] { rig.Session().RequestStop(); });
    });
    rig.Session().Open();
    rig.Session().Run();
    EXPECT_EQ(rig.Session().Errors(), 1);
    EXPECT_EQ(rig.messages.Count(kCalibrationErrorMessage), 1);
    EXPECT_FALSE(rig.Session().Outcome());
    EXPECT_EQ(rig.view.StatusCount(kCalibrationWaitingProbe), 2);
    EXPECT_EQ(rig.saves, 0);
    EXPECT_FALSE(rig.Session().Running());
}

// Completion waits for the probe to come off, at most 5 s, showing the countdown.
TEST(Calibration, CompletionWaitsForTheProbeToComeOff) {
    struct Case {
        bool lifted;
        uint32_t atLeastMs, atMostMs;
    };
    for (const Case& c : {Case{true, 0, 400}, Case{false, 5000, 5100}}) {
        CalibrationRig rig(kPlainVersion);
        if (c.lifted) {
            rig.UseOperator();
        } else {
            rig.instrument->TouchReference();
        }
        uint32_t completedAt = 0;
        rig.view.onStatus = [&](const std::string& text) {
            if (text == kCalibrationPassed) completedAt = rig.clock.NowMs();
        };
        rig.Session().Open();
        rig.Session().Run();
        const uint32_t waited = rig.clock.NowMs() - completedAt;
        EXPECT_GE(waited, c.atLeastMs) << c.lifted;
        EXPECT_LE(waited, c.atMostMs) << c.lifted;
    }
}

// Every run of the same window is served again, also by the operator of the program.
TEST(Calibration, RunsAgainAndAgain) {
    CalibrationRig rig;
    VirtualOperator op = VirtualOperator::EveryRun();
    op.approachMs = 20;
    rig.instrument->SetOperator(op);
    rig.Session().Open();
    for (int run = 0; run < 3; ++run) {
        rig.Session().Run();
        ASSERT_TRUE(rig.Session().Outcome()) << run;
        EXPECT_TRUE(rig.Session().Outcome()->passed) << run;
    }
    EXPECT_EQ(rig.saves, 3);
}

}  // namespace
}  // namespace olva::measuring
