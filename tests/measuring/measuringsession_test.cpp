// The measuring run with the simulated instrument on a fake clock.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "device/instrument.h"
#include "sessionfixture.h"

namespace olva::measuring {
namespace {

using test::kNow;
using test::SessionRig;

MeasuringParameters UserProgramme(int ldsMs, int dssMs) {
    MeasuringParameters p;
    p.userProgramme = true;
    p.ldsMs = ldsMs;
    p.dssMs = dssMs;
    return p;
}

// Tones (by kind) of the first measured point, with their times from the start of
// measuring ("C007F"), up to the completion tone.
struct Tone {
    int kind;
    uint32_t atMs;
};
std::vector<Tone> FirstPointTones(const SessionRig& rig) {
    const auto& log = rig.instrument->CommandLog();
    const auto& times = rig.instrument->CommandTimesMs();
    std::vector<Tone> tones;
    size_t i = std::find(log.begin(), log.end(), "C007F") - log.begin();
    const uint32_t t0 = times.at(i);
    for (; i < log.size() && log[i] != "S6862"; ++i) {
        if (log[i] == "SB660") tones.push_back({4, times[i] - t0});
        if (log[i] == "SC040") tones.push_back({13, times[i] - t0});
    }
    return tones;
}

TEST(MeasuringRun, TickScheduleOfAPoint) {
    struct Case {
        int ldsMs, dssMs;
        std::vector<Tone> expected;
    };
    const Case cases[] = {
        // Preset: five ticks of kind 4, no initial tone.
        {2000, 500, {{4, 0}, {4, 625}, {4, 1250}, {4, 1875}, {4, 2500}}},
        // 3000 ms: 3000 mod 625 = 500 > 200 gives an initial tone 13.
        {2500, 500, {{13, 0}, {4, 500}, {4, 1125}, {4, 1750}, {4, 2375}, {4, 3000}}},
        // 5000 ms: four ticks of kind 13, then five of kind 4, the last one ending the point.
        {4000, 1000,
         {{13, 0}, {13, 625}, {13, 1250}, {13, 1875}, {4, 2500}, {4, 3125}, {4, 3750}, {4, 4375},
          {4, 5000}}},
    };
    for (const Case& c : cases) {
        SessionRig rig(UserProgramme(c.ldsMs, c.dssMs));
        rig.UseOperator();
        rig.AtPoint(2, [&rig] { rig.Session().RequestStop(); });
        rig.Session().StartRun();
        const std::vector<Tone> tones = FirstPointTones(rig);
        ASSERT_EQ(tones.size(), c.expected.size()) << "T = " << c.ldsMs + c.dssMs;
        for (size_t i = 0; i < tones.size(); ++i) {
            EXPECT_EQ(tones[i].kind, c.expected[i].kind) << "tick " << i;
            // A tick falls due at the first reading at or after its time.
            EXPECT_GE(tones[i].atMs, c.expected[i].atMs) << "tick " << i;
            EXPECT_LE(tones[i].atMs, c.expected[i].atMs + 6) << "tick " << i;
        }
    }
}

TEST(MeasuringRun, SingleSoundPlaysOnlyTheInitialTone) {
    MeasuringParameters p;
    p.sound = Sound::kSingle;
    SessionRig rig(p);
    rig.UseOperator();
    rig.AtPoint(2, [&rig] { rig.Session().RequestStop(); });
    rig.Session().StartRun();
    // The initial tone 13 and, at the end of the point, the single tone 4; no ticks.
    const std::vector<Tone> tones = FirstPointTones(rig);
    ASSERT_EQ(tones.size(), 2u);
    EXPECT_EQ(tones[0].kind, 13);
    EXPECT_LE(tones[0].atMs, 5u);
    EXPECT_EQ(tones[1].kind, 4);
    EXPECT_GE(tones[1].atMs, 2500u);
    EXPECT_EQ(rig.CountCommand("S6862"), 0);
}

TEST(MeasuringRun, ReadingsOfTheLastDssMsAreAveraged) {
    SessionRig rig;
    rig.UseSubject(50.0);
    rig.UseOperator();
    int samples = 0;
    rig.view.onShowPoint = [&](int p) {
        if (p == 2) {
            samples = rig.view.samplingRate;
            rig.pump.Post([&rig] { rig.Session().RequestStop(); });
        }
    };
    rig.Session().StartRun();
    // One exchange per simulated millisecond: about 500 readings in the last 500 ms.
    EXPECT_GE(samples, 480);
    EXPECT_LE(samples, 501);
    EXPECT_DOUBLE_EQ(rig.record.ME[0], 50.0);
}

TEST(MeasuringRun, ContactNeedsAReadingAndTheMeanOfTwoMoreAboveTheThreshold) {
    // FullScale 4000: 20 counts per µA, sensitivity 1.0: the threshold is 20 counts.
    struct Case {
        std::vector<unsigned> script;
        bool contact;
    };
    const Case cases[] = {
        {{20, 40, 40}, false},  // the first reading is not above 20
        {{21, 40, 0}, false},   // the mean of the two further readings is 20, not above
        {{21, 21, 20}, true},   // mean 20.5
        {{40, 0, 41}, true},
    };
    for (const Case& c : cases) {
        SessionRig rig;
        // The script is played once; afterwards nothing touches and the readings are 0.
        rig.instrument->ScriptReadings(c.script);
        rig.pump.PostAt(rig.clock.NowMs() + 400, [&rig] { rig.Session().RequestStop(); });
        rig.Session().StartRun();
        EXPECT_DOUBLE_EQ(rig.Session().Threshold(), 20.0);
        EXPECT_EQ(rig.CountCommand("C007F") > 0, c.contact)
            << c.script[0] << " " << c.script[1] << " " << c.script[2];
    }
}

TEST(MeasuringRun, ThousandCountsStoreFiftyAndShowTheLiverCompensation) {
    SessionRig rig;
    rig.UseSubject(50.0);  // 1000 counts
    rig.UseOperator();
    // Click the cell of position 14 (left LR) while position 1 waits; the operator touches
    // point 1, which reads the same.
    rig.AtPoint(1, [&rig] { rig.Session().GridClicked(1, 8); });
    double value = 0, compensated = 0;
    rig.view.onShowPoint = [&, previous = rig.view.onShowPoint](int p) {
        if (previous) previous(p);
        if (p == 15) {
            value = rig.view.reading;
            compensated = rig.view.compensatedReading;
            rig.pump.Post([&rig] { rig.Session().RequestStop(); });
        }
    };
    rig.Session().StartRun();
    EXPECT_DOUBLE_EQ(rig.record.ME[13], 50.0);
    EXPECT_EQ(rig.record.ME[0], 0.0);
    EXPECT_DOUBLE_EQ(value, 50.0);
    EXPECT_NEAR(compensated, 62.12, 1e-9);
    EXPECT_EQ(rig.view.shownPoints, (std::vector<int>{1, 14, 15}));
}

TEST(MeasuringRun, SpreadOfTheRingGivesQualityAndColours) {
    struct Case {
        unsigned low, high;
        double score;
        QualityColour colour;
        const char* text;
        std::vector<std::string> lamps;
    };
    const Case cases[] = {
        {990, 1010, 90.0, QualityColour::kGreen, " 90.0", {"F00FF", "C0000"}},
        {970, 1030, 70.0, QualityColour::kYellow, " 70.0", {"F00FF", "C00FF"}},
        {880, 1120, -20.0, QualityColour::kRed, "0.0", {"F0000", "C00FF"}},
    };
    for (const Case& c : cases) {
        SessionRig rig;
        QualityDisplay last;
        rig.instrument->ScriptReadings({c.low, c.high}, true);
        rig.AtPoint(2, [&rig] {
            rig.instrument->ScriptReadings({});
            rig.Session().RequestStop();
        });
        // The last quality display of the point, taken when the completion tone goes out.
        rig.Session().StartRun();
        EXPECT_NEAR(rig.record.Quality[0], c.score, 1e-6);
        EXPECT_NEAR(rig.record.ME[0], 50.0, 0.5);
        const auto& log = rig.Log();
        const auto done = std::find(log.begin(), log.end(), "S6862");
        ASSERT_NE(done, log.end());
        EXPECT_EQ(*(done + 1), c.lamps[0]);
        EXPECT_EQ(*(done + 2), c.lamps[1]);
        const QualityDisplay d = MakeQualityDisplay(100 - c.score);
        EXPECT_EQ(d.colour, c.colour);
        EXPECT_EQ(d.text, c.text);
    }
}

TEST(MeasuringRun, StopWhileWaitingAtPositionSevenKeepsTheRest) {
    SessionRig rig;
    rig.record.ME.fill(33.0);
    rig.UseSubject(40.0);
    rig.UseOperator();
    rig.AtPoint(7, [&rig] { rig.Session().RequestStop(); });
    rig.Session().StartRun();
    for (int p = 1; p <= 6; ++p) EXPECT_DOUBLE_EQ(rig.record.ME[p - 1], 40.0) << p;
    for (int p = 7; p <= 24; ++p) EXPECT_DOUBLE_EQ(rig.record.ME[p - 1], 33.0) << p;
    EXPECT_EQ(rig.Log().back(), "X0000");
    EXPECT_FALSE(rig.Session().Running());
    EXPECT_TRUE(rig.view.controls.measure);
    EXPECT_FALSE(rig.view.controls.stop);
    EXPECT_TRUE(rig.view.controls.save);  // new data
    EXPECT_EQ(rig.pointsSinceCounter, 6);
    EXPECT_EQ(rig.view.progress, "off");
}

TEST(MeasuringRun, StopWhileMeasuringEndsAfterThePoint) {
    SessionRig rig;
    rig.UseSubject(40.0);
    rig.UseOperator(8000);  // the probe would stay on long after the point
    rig.AtPoint(1, [&rig] {
        rig.pump.PostAt(rig.clock.NowMs() + 1200, [&rig] { rig.Session().RequestStop(); });
    });
    rig.Session().StartRun();
    // The point under way is finished and stored; no question about the held probe.
    EXPECT_DOUBLE_EQ(rig.record.ME[0], 40.0);
    EXPECT_EQ(rig.record.ME[1], 0.0);
    EXPECT_TRUE(rig.messages.shown.empty());
    EXPECT_EQ(rig.view.shownPoints, (std::vector<int>{1}));
    EXPECT_FALSE(rig.Session().Running());
}

TEST(MeasuringRun, AWholeRunMeasuresAllPointsInDisplayOrder) {
    SessionRig rig;
    rig.UseOperator();
    rig.Session().StartRun();
    const VirtualSubject subject = VirtualSubject::Plausible();
    for (int p = 0; p < 24; ++p) {
        EXPECT_NEAR(rig.record.ME[p], subject.standardMicroAmps[p], 0.05) << p + 1;
        EXPECT_GT(rig.record.Quality[p], 99.0);
    }
    EXPECT_EQ(rig.record.MeDate, kNow);
    EXPECT_EQ(rig.pointsSinceCounter, 24);
    EXPECT_EQ(rig.messages.shown.size(), 0u);
    // The last point plays tone 6.
    EXPECT_EQ(rig.CountCommand("S6864"), 1);
    EXPECT_EQ(rig.CountCommand("S4F62"), 1);
    EXPECT_EQ(rig.CountCommand("S6862"), 23);
    EXPECT_TRUE(rig.view.controls.analysis);
    EXPECT_EQ(rig.view.shownPoints.size(), 24u);
}

TEST(MeasuringRun, StartCommandsFollowPotentialInputAndMode) {
    struct Case {
        int input;
        bool high;
        bool automatic;
        std::vector<std::string> commands;
    };
    const Case cases[] = {
        {0, false, true, {"X0000", "L0000", "I0000", "K0001"}},
        {2, false, true, {"X0000", "L0000", "I00FF", "K0003"}},
        {4, true, false, {"X0000", "H0000", "I00FF", "K0000"}},
    };
    for (const Case& c : cases) {
        MeasuringParameters p;
        p.input = c.input;
        p.highPotential = c.high;
        p.automatic = c.automatic;
        SessionRig rig(p);
        rig.AtPoint(1, [&rig] { rig.Session().RequestStop(); });
        rig.Session().StartRun();
        std::vector<std::string> sent;
        for (const std::string& cmd : rig.Log()) {
            if (cmd[0] == 'X' || cmd[0] == 'L' || cmd[0] == 'H' || cmd[0] == 'I' || cmd[0] == 'K') {
                sent.push_back(cmd);
            }
            if (sent.size() == 4) break;
        }
        EXPECT_EQ(sent, c.commands);
    }
}

TEST(MeasuringRun, HighPotentialIsConfirmedFirst) {
    MeasuringParameters p;
    p.highPotential = true;
    SessionRig rig(p);
    rig.messages.answers = {false};
    rig.Session().StartRun();
    ASSERT_EQ(rig.messages.shown.size(), 1u);
    EXPECT_EQ(rig.messages.shown[0].first, kAskImportant);
    EXPECT_EQ(rig.messages.shown[0].second, kHighPotentialQuestion);
    // Tone 2 before the question, then nothing.
    EXPECT_EQ(rig.Log(), (std::vector<std::string>{"S885E", "S8862"}));
    EXPECT_TRUE(rig.view.controls.measure);
    EXPECT_TRUE(rig.view.controls.gridModeToggle);
}

TEST(MeasuringRun, OfflineRunIsRefusedWithTheOfflineMessage) {
    SessionRig rig;
    rig.platform.Unplug(rig.slot);
    rig.platform.Poll();
    ASSERT_FALSE(rig.connection.Online());
    rig.Session().StartRun();
    ASSERT_EQ(rig.messages.shown.size(), 1u);
    EXPECT_EQ(rig.messages.shown[0].first, kInformImportant);
    EXPECT_EQ(rig.messages.shown[0].second, kOfflineMessage);
    EXPECT_TRUE(rig.view.shownPoints.empty());
}

TEST(MeasuringRun, StoredRecordAsksWhetherToClearFirst) {
    for (bool clear : {true, false}) {
        SessionRig rig;
        rig.record.MKEY = 17;
        rig.record.ME.fill(33.0);
        rig.record.Quality.fill(95.0);
        rig.record.MEMO1 = "处置";
        rig.record.MeDate = kNow - 10;
        rig.pointsSinceCounter = 5;
        rig.UseSubject(40.0);
        rig.UseOperator();
        rig.messages.answers = {clear};
        rig.AtPoint(3, [&rig] { rig.Session().RequestStop(); });
        rig.Session().StartRun();
        ASSERT_GE(rig.messages.shown.size(), 1u);
        EXPECT_EQ(rig.messages.shown[0].first, kAskInquiry);
        EXPECT_EQ(rig.messages.shown[0].second, kClearBeforeRunQuestion);
        EXPECT_EQ(rig.Log()[0], "S8863");  // tone 1 before the question
        EXPECT_DOUBLE_EQ(rig.record.ME[0], 40.0);
        EXPECT_DOUBLE_EQ(rig.record.ME[1], 40.0);
        EXPECT_DOUBLE_EQ(rig.record.ME[2], clear ? 0.0 : 33.0);
        EXPECT_DOUBLE_EQ(rig.record.Quality[23], clear ? 0.0 : 95.0);
        EXPECT_EQ(rig.record.MKEY, clear ? 0 : 17);
        EXPECT_EQ(rig.record.MEMO1, clear ? "" : "处置");
        EXPECT_EQ(rig.pointsSinceCounter, clear ? 2 : 7);
    }
}

TEST(MeasuringRun, LastPointHeldLongAsksNothing) {
    SessionRig rig;
    rig.UseOperator(8000);  // the probe stays 8 s after every point
    rig.messages.answers = {true};
    // Start at position 23: one question after it, none after 24.
    rig.AtPoint(1, [&rig] { rig.Session().GridClicked(2, 11); });
    rig.Session().StartRun();
    EXPECT_EQ(rig.messages.Count(kTooLongQuestion), 1);
    EXPECT_EQ(rig.CountCommand("S5662"), 1);  // tone 3 before the question
    EXPECT_GT(rig.record.ME[22], 0.0);
    EXPECT_GT(rig.record.ME[23], 0.0);
    EXPECT_FALSE(rig.Session().Running());
}

TEST(MeasuringRun, NoToTheTooLongQuestionStopsTheRun) {
    SessionRig rig;
    rig.UseOperator(8000);
    rig.messages.answers = {false};
    rig.Session().StartRun();
    EXPECT_EQ(rig.messages.Count(kTooLongQuestion), 1);
    EXPECT_GT(rig.record.ME[0], 0.0);
    EXPECT_EQ(rig.record.ME[1], 0.0);
    EXPECT_EQ(rig.view.shownPoints, (std::vector<int>{1}));
}

TEST(MeasuringRun, LiftedProbeRestartsThePoint) {
    SessionRig rig;
    rig.UseSubject(40.0);
    const uint32_t t = rig.clock.NowMs();
    rig.pump.PostAt(t + 100, [&rig] { rig.instrument->TouchPoint(1); });
    rig.pump.PostAt(t + 1200, [&rig] { rig.instrument->Lift(); });
    rig.pump.PostAt(t + 1500, [&rig] { rig.instrument->TouchPoint(1); });
    rig.AtPoint(2, [&rig] { rig.Session().RequestStop(); });
    // Lifted after the point was measured again.
    rig.pump.PostAt(t + 4600, [&rig] { rig.instrument->Lift(); });
    rig.Session().StartRun();
    // Two waits for contact at position 1: the lamp went to waiting twice.
    EXPECT_EQ(rig.CountCommand("F007F"), 2 + 1);  // the second point's wait too
    EXPECT_EQ(rig.CountCommand("C007F"), 2);
    EXPECT_DOUBLE_EQ(rig.record.ME[0], 40.0);
    EXPECT_EQ(rig.pointsSinceCounter, 1);
    EXPECT_EQ(std::count(rig.view.statusLines.begin(), rig.view.statusLines.end(),
                         kWaitingAutomatic),
              3);
    EXPECT_EQ(rig.view.shownPoints, (std::vector<int>{1, 2}));
}

TEST(MeasuringRun, UnplugDuringARunInAutomaticModeWaitsUntilStopped) {
    SessionRig rig;
    rig.UseSubject(40.0);
    rig.UseOperator();
    // Pull the instrument out while point 3 is measured, stop two seconds later.
    rig.AtPoint(3, [&rig] {
        rig.platform.UnplugAt(rig.slot, rig.clock.NowMs() + 600);
        rig.pump.PostAt(rig.clock.NowMs() + 2600, [&rig] { rig.Session().RequestStop(); });
    });
    rig.Session().StartRun();
    EXPECT_FALSE(rig.connection.Online());
    EXPECT_DOUBLE_EQ(rig.record.ME[0], 40.0);
    EXPECT_DOUBLE_EQ(rig.record.ME[1], 40.0);
    EXPECT_EQ(rig.record.ME[2], 0.0);
    EXPECT_FALSE(rig.Session().Running());
    EXPECT_TRUE(rig.view.controls.measure);
}

TEST(MeasuringRun, UnplugDuringARunInManualModeCompletesPointsWithZero) {
    MeasuringParameters p;
    p.automatic = false;
    SessionRig rig(p);
    rig.UseSubject(40.0);
    rig.instrument->TouchPoint(1);
    rig.AtPoint(1, [&rig] {
        rig.platform.Unplug(rig.slot);
        rig.Session().PressStart();
    });
    rig.AtPoint(2, [&rig] { rig.Session().RequestStop(); });
    rig.Session().StartRun();
    EXPECT_EQ(rig.record.ME[0], 0.0);
    EXPECT_EQ(rig.pointsSinceCounter, 1);
}

TEST(MeasuringRun, ManualModeMeasuresOnStart) {
    MeasuringParameters p;
    p.automatic = false;
    SessionRig rig(p);
    rig.UseSubject(30.0);
    rig.instrument->TouchPoint(1);
    bool startEnabledWhileWaiting = false;
    rig.AtPoint(1, [&rig, &startEnabledWhileWaiting] {
        startEnabledWhileWaiting = rig.view.controls.start;
        rig.Session().PressStart();
    });
    rig.AtPoint(2, [&rig] { rig.Session().RequestStop(); });
    rig.Session().StartRun();
    EXPECT_TRUE(startEnabledWhileWaiting);
    EXPECT_DOUBLE_EQ(rig.record.ME[0], 30.0);
    // K0000 at the start, K0001 on "Start", K0000 after the point.
    std::vector<std::string> inputs;
    for (const std::string& c : rig.Log()) {
        if (c[0] == 'K') inputs.push_back(c);
    }
    EXPECT_EQ(inputs, (std::vector<std::string>{"K0000", "K0001", "K0000"}));
    EXPECT_EQ(rig.view.countdowns.front(), "1.5 Sec");
    EXPECT_FALSE(rig.view.controls.start);  // the run ended
}

TEST(MeasuringRun, ChangesDuringARun) {
    SessionRig rig;
    rig.UseOperator();
    rig.AtPoint(1, [&rig] {
        rig.instrument->ClearLog();
        rig.Session().SetInput(1);
        rig.Session().SetAutomatic(false);
        rig.Session().SetAutomatic(true);
        rig.Session().SetSensitivity(2.0);
        rig.Session().RequestStop();
    });
    rig.Session().StartRun();
    const std::vector<std::string> expected = {"K0002", "I00FF", "K0000", "K0002"};
    std::vector<std::string> sent(rig.Log().begin(), rig.Log().begin() + 4);
    EXPECT_EQ(sent, expected);
    EXPECT_DOUBLE_EQ(rig.Session().Threshold(), 40.0);
}

TEST(MeasuringRun, GridClicksCountOnlyWhileWaiting) {
    SessionRig rig;
    rig.Session().GridClicked(1, 3);
    EXPECT_TRUE(rig.view.shownPoints.empty());
    EXPECT_EQ(rig.Session().Position(), 1);
}

TEST(MeasuringSessionTest, ShowingEnablesByTheValues) {
    struct Case {
        double value;
        bool all;
        bool analysis;
        bool save;
    };
    const Case cases[] = {{0, false, false, false}, {20, false, false, true}, {20, true, true, true}};
    for (const Case& c : cases) {
        SessionRig rig;
        if (c.all) {
            rig.record.ME.fill(c.value);
        } else {
            rig.record.ME[5] = c.value;
        }
        rig.Session().Show();
        EXPECT_EQ(rig.view.controls.analysis, c.analysis);
        EXPECT_EQ(rig.view.controls.save, c.save);
        EXPECT_EQ(rig.view.controls.clear, c.save);
        EXPECT_EQ(rig.view.progress, "off");
        EXPECT_EQ(rig.view.gridMode, GridMode::kValues);
    }
}

TEST(MeasuringSessionTest, ClearEmptiesRecordAndSubject) {
    SessionRig rig;
    rig.record.ME.fill(40);
    rig.record.Quality.fill(90);
    rig.record.MKEY = 9;
    rig.record.CustNo = "A1";
    rig.record.MEMO1 = "notes";
    rig.record.MeDate = kNow;
    rig.subject.CustNo = "A1";
    rig.subject.Name = "王";
    rig.subject.Sex = false;
    rig.pointsSinceCounter = 8;
    rig.Session().Show();
    rig.messages.answers = {false, true};
    rig.Session().Clear();
    EXPECT_EQ(rig.record.MKEY, 9);
    rig.Session().Clear();
    EXPECT_EQ(rig.messages.shown.back().second, kClearQuestion);
    EXPECT_EQ(rig.record.MKEY, 0);
    EXPECT_EQ(rig.record.ME[3], 0);
    EXPECT_EQ(rig.record.Quality[3], 0);
    EXPECT_EQ(rig.record.MEMO1, "");
    EXPECT_EQ(rig.record.MeDate, 0);
    EXPECT_EQ(rig.subject.CustNo, "");
    EXPECT_TRUE(rig.subject.Sex);
    EXPECT_EQ(rig.pointsSinceCounter, 0);
    EXPECT_FALSE(rig.view.controls.save);
    EXPECT_FALSE(rig.view.controls.analysis);
    EXPECT_EQ(rig.view.average, "");
    EXPECT_GE(rig.viewResets, 1);
}

TEST(MeasuringSessionTest, AnalysisClosedAdvancesTheCounterAfterMoreThanElevenPoints) {
    for (int points : {11, 12}) {
        SessionRig rig;
        rig.instrument->SetMeasurementCounter(511);
        rig.pointsSinceCounter = points;
        rig.Session().AnalysisClosed();
        EXPECT_EQ(rig.instrument->MeasurementCounter(), points > 11 ? 512u : 511u);
        EXPECT_EQ(rig.pointsSinceCounter, points > 11 ? 0 : 11);
    }
}

TEST(MeasuringSessionTest, QualityModeShowsTheMeanScoreOfMeasuredPoints) {
    SessionRig rig;
    rig.record.ME[0] = 40;
    rig.record.ME[1] = 40;
    rig.record.Quality[0] = 90;
    rig.record.Quality[1] = -20;  // counts as 0
    rig.record.Quality[2] = 80;   // not measured
    rig.Session().Show();
    EXPECT_EQ(rig.view.average, "40.0");
    rig.Session().ToggleGridMode();
    EXPECT_EQ(rig.view.gridMode, GridMode::kQuality);
    EXPECT_EQ(rig.view.average, "45.0");
}

TEST(MeasuringSessionTest, MeasuredPotentialGoesWithTheRecord) {
    MeasuringParameters p;
    p.highPotential = true;
    SessionRig rig(p);
    rig.UseOperator();
    rig.AtPoint(2, [&rig] { rig.Session().RequestStop(); });
    rig.Session().StartRun();
    EXPECT_TRUE(rig.record.MeVota);
    rig.Session().SetPotential(false);
    rig.Session().Closing();
    EXPECT_FALSE(rig.record.MeVota);
}

// "Avg:" after a run includes the last point: it is refreshed when a point is finished,
// not only when the next one starts.
TEST(MeasuringRun, AverageIncludesThePointJustFinished) {
    SessionRig rig;
    rig.UseOperator();
    VirtualSubject subject = VirtualSubject::Uniform(40.0);
    subject.standardMicroAmps[kPointCount - 1] = 64.0;  // the last point pulls the mean up
    rig.instrument->SetSubject(subject);
    rig.Session().StartRun();
    ASSERT_NEAR(rig.record.ME[kPointCount - 1], 64.0, 0.05);
    EXPECT_EQ(rig.view.average, FormatAverage(*AverageOfMeasured(rig.record.ME)));
    EXPECT_EQ(rig.view.average, "41.0");
}

// The instrument pulled out and plugged in again during a run: the run sends its set-up
// again and continues hands-free, wherever in a point the unplug fell.
TEST(MeasuringRun, ReplugDuringARunSendsTheSetUpAgainAndContinues) {
    for (uint32_t unplugAfterMs : {0u, 5u, 150u, 210u, 700u, 2300u, 2600u, 2700u, 3100u}) {
        SCOPED_TRACE(unplugAfterMs);
        SessionRig rig;
        rig.UseOperator();
        rig.UseSubject(40.0);
        rig.AtPoint(5, [&rig, unplugAfterMs] {
            const uint32_t now = rig.clock.NowMs();
            rig.platform.UnplugAt(rig.slot, now + unplugAfterMs);
            rig.platform.ReplugAt(rig.slot, now + unplugAfterMs + 400);
        });
        rig.Session().StartRun();
        EXPECT_TRUE(rig.connection.Online());
        EXPECT_FALSE(rig.Session().Running());
        for (int p = 0; p < kPointCount; ++p) EXPECT_NEAR(rig.record.ME[p], 40.0, 0.05) << p + 1;
        EXPECT_EQ(rig.view.shownPoints.size(), 24u);
        EXPECT_EQ(rig.connection.ConnectCount(), 2u);
        EXPECT_TRUE(rig.messages.shown.empty());
        // After the replug: potential, indicator and input before any further reading.
        const auto& log = rig.Log();
        const auto again = std::find(log.begin(), log.end(), "L0000");
        ASSERT_NE(again, log.end());
        const auto second = std::find(again + 1, log.end(), "L0000");
        ASSERT_NE(second, log.end());
        ASSERT_GE(log.end() - second, 3);
        EXPECT_EQ(*(second + 1), "I0000");
        EXPECT_EQ(*(second + 2), "K0001");
    }
}

// The virtual operator serves every run, not only the first one after start.
TEST(MeasuringRun, ThreeRunsInARowAreHandsFree) {
    SessionRig rig;
    rig.UseOperator();
    rig.UseSubject(30.0);
    for (int run = 1; run <= 3; ++run) {
        SCOPED_TRACE(run);
        const uint32_t start = rig.clock.NowMs();
        rig.Session().StartRun();
        for (int p = 0; p < kPointCount; ++p) EXPECT_NEAR(rig.record.ME[p], 30.0, 0.05) << p + 1;
        EXPECT_LT(rig.clock.NowMs() - start, 24u * 4000u);
        rig.record.ME.fill(0);
    }
    // A run stopped half-way is followed by a whole one as well.
    rig.AtPoint(7, [&rig] { rig.Session().RequestStop(); });
    rig.Session().StartRun();
    rig.view.onShowPoint = nullptr;
    rig.record.ME.fill(0);
    rig.Session().StartRun();
    for (int p = 0; p < kPointCount; ++p) EXPECT_NEAR(rig.record.ME[p], 30.0, 0.05) << p + 1;
}

// A second press of "储存资料" would store the same measurement twice: after a successful
// store the button stays disabled until a value changes again.
TEST(MeasuringSessionTest, SaveStaysDisabledAfterAStoreUntilAValueChanges) {
    SessionRig rig;
    rig.record.ME.fill(40);
    rig.record.MeDate = kNow;
    rig.Session().Show();
    EXPECT_TRUE(rig.view.controls.save);
    rig.Session().SaveClosed(false);  // left without storing
    EXPECT_TRUE(rig.view.controls.save);
    rig.record.MKEY = 7;
    rig.Session().SaveClosed(true);
    EXPECT_FALSE(rig.view.controls.save);
    EXPECT_TRUE(rig.view.controls.clear);
    rig.Session().AnalysisClosed();
    rig.Session().Show();  // back from another window
    EXPECT_FALSE(rig.view.controls.save);
    rig.record.ME[3] = 41;  // a manual edit
    rig.Session().ManualEntryClosed();
    EXPECT_TRUE(rig.view.controls.save);

    // A new point measured after the store enables it as well.
    rig.record.ME[3] = 40;
    rig.Session().SaveClosed(true);
    EXPECT_FALSE(rig.view.controls.save);
    rig.UseOperator();
    rig.AtPoint(2, [&rig] { rig.Session().RequestStop(); });
    rig.messages.answers = {false};  // keep the stored values on screen
    rig.Session().StartRun();
    EXPECT_TRUE(rig.view.controls.save);
}

}  // namespace
}  // namespace olva::measuring
