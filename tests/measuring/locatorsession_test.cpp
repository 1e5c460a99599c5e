// The acupoint locator with the simulated instrument on a fake clock.

#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "measuring/locatorsession.h"
#include "support/simrig.h"

namespace olva::measuring {
namespace {

std::string Trim(const std::string& s) { return s.substr(s.find_first_not_of(' ')); }

struct LocatorRecorder : LocatorView {
    void ShowOptions(const LocatorOptions& o) override { options = o; }
    void ShowMode(LocatorMode m) override { mode = m; }
    void SetControls(const LocatorControls& k) override { controls = k; }
    void SetStatus(const std::string& text, Colour colour) override {
        status = text;
        statusColour = colour;
        if (text == kLocatorNotAt || text == kLocatorNear || text == kLocatorAt) {
            verdicts.push_back({Trim(reading), text});
        }
    }
    void SetLamp(LocatorLamp lamp, LampLook look) override { lamps[lamp] = look; }
    void SetReading(const std::string& text) override { reading = text; }
    void SetReadingBar(int tenths) override { readingBar = tenths; }
    void SetMaximum(const std::string& text, int tenths) override {
        maximum = text;
        maximumBar = tenths;
    }
    void SetLevelMeter(int tenths) override { level = tenths; }
    void SetLevelBands(const LevelBands& b) override { bands = b; }
    void SetBalance(double microAmps) override {
        balance = microAmps;
        balances.push_back(microAmps);
    }
    void ShowPotential(bool h) override { high = h; }

    LocatorOptions options;
    LocatorMode mode = LocatorMode::kMemory;
    LocatorControls controls;
    std::string status;
    Colour statusColour;
    std::vector<std::pair<std::string, std::string>> verdicts;  // reading shown, verdict
    std::map<LocatorLamp, LampLook> lamps;
    std::string reading, maximum;
    int readingBar = -1, maximumBar = -1, level = -1;
    LevelBands bands;
    double balance = 0;
    std::vector<double> balances;
    bool high = false;
};

struct LocatorRig : olva::test::SimRig {
    explicit LocatorRig(std::string hardware = kOwnFullScaleVersion)
        : BasicSimRig(5000, std::move(hardware)) {}
    ~LocatorRig() { session.reset(); }
    // Connects the instrument (the first time) and opens the window.
    LocatorSession& Open() {
        if (!connection.Online()) Connect();
        session = std::make_unique<LocatorSession>(
            LocatorContext{link, connection, clock, pump, settings.locator,
                           settings.fullScales.probeStandard,
                           [this](const LocatorSettings& kept) {
                               settings.locator = kept;
                               ++saves;
                           }},
            view);
        session->Open();
        return *session;
    }
    void StopAfter(uint32_t ms) {
        pump.PostAt(clock.NowMs() + ms, [this] { session->RequestStop(); });
    }
    int Count(const std::string& command) const { return CountCommand(command); }

    Settings settings;
    LocatorRecorder view;
    int saves = 0;
    std::unique_ptr<LocatorSession> session;
};

TEST(LocatorRules, VerdictsBalanceAndBands) {
    struct Case {
        double v;
        LocatorVerdict verdict;
        double balance;
    };
    const Case cases[] = {
        {30.0, LocatorVerdict::kNotAt, -10}, {30.1, LocatorVerdict::kNear, -9.9},
        {38.0, LocatorVerdict::kNear, -2},   {38.1, LocatorVerdict::kAt, -1.9},
        {65.0, LocatorVerdict::kAt, 20},     {10.0, LocatorVerdict::kNotAt, -20},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(JudgeReading(c.v, 40.0), c.verdict) << c.v;
        EXPECT_NEAR(LocatorBalance(c.v, 40.0), c.balance, 1e-9) << c.v;
    }
    EXPECT_EQ(BandsFor(40.0), (LevelBands{320, 60, 20}));
    EXPECT_EQ(LocatorTenths(37.46), 375);
    EXPECT_EQ(LocatorTenths(250.0), 2000);
    EXPECT_TRUE(MaximumUsable(40.0, 2));
    EXPECT_FALSE(MaximumUsable(4.0, 5));
    EXPECT_FALSE(MaximumUsable(5.0, 5));
    EXPECT_FALSE(MaximumUsable(0.0, 2));
}

// c comes from the standard-potential full scale: the registers when the instrument keeps
// its own, the CPDM value of the settings otherwise; the high potential uses the same c.
TEST(Locator, CountsPerMicroAmpFromTheStandardFullScale) {
    struct Case {
        const char* version;
        bool high;
        double c;
    };
    const Case cases[] = {
        {kOwnFullScaleVersion, false, 16.0},  // registers 0B, 0C = 3200
        {kOwnFullScaleVersion, true, 16.0},
        {"OLVA6-20040101-A01", false, 18.0},  // settings 3600
        {"OLVA6-20040101-A01", true, 18.0},
    };
    for (const Case& c : cases) {
        LocatorRig rig(c.version);
        rig.instrument->SetRegister(0x0B, 0x0C);
        rig.instrument->SetRegister(0x0C, 0x80);
        rig.settings.fullScales.probeStandard = 3600;
        rig.settings.fullScales.probeHigh = 3000;
        rig.settings.locator.highPotential = c.high;
        rig.settings.locator.sensitivityMicroAmps = 3;
        LocatorSession& s = rig.Open();
        EXPECT_DOUBLE_EQ(s.CountsPerMicroAmp(), c.c) << c.version << " " << c.high;
        EXPECT_DOUBLE_EQ(s.Threshold(), 3 * c.c);
    }
}

TEST(Locator, OpeningTakesTheSettingsAndTheKeptMaximum) {
    struct Case {
        bool keep;
        double maximum;
        int sensitivity;
        LocatorMode mode;
        std::string shown;
        int shownSensitivity;
    };
    const Case cases[] = {
        {false, 37.5, 2, LocatorMode::kMemory, "0.0", 2},  // unticked: always memory, 0
        {true, 37.5, 1, LocatorMode::kLocating, "37.5", 2},  // sensitivity raised to 2
        {true, 0.0, 9, LocatorMode::kMemory, "0.0", 9},
        {true, 250.0, 200, LocatorMode::kLocating, "250.0", 150},
    };
    for (const Case& c : cases) {
        LocatorRig rig;
        rig.settings.locator.keepMaximum = c.keep;
        rig.settings.locator.maximumMicroAmps = c.maximum;
        rig.settings.locator.sensitivityMicroAmps = c.sensitivity;
        rig.settings.locator.sound = false;
        LocatorSession& s = rig.Open();
        EXPECT_EQ(s.Mode(), c.mode) << c.keep << " " << c.maximum;
        EXPECT_EQ(rig.view.mode, c.mode);
        EXPECT_EQ(Trim(rig.view.maximum), c.shown);
        EXPECT_EQ(rig.view.options.sensitivity, c.shownSensitivity);
        EXPECT_FALSE(rig.view.options.sound);
        const bool locating = c.mode == LocatorMode::kLocating;
        EXPECT_EQ(rig.view.controls.modeChoices, locating);
        EXPECT_EQ(rig.view.controls.clear, locating);
        EXPECT_EQ(rig.view.maximumBar, locating ? std::min(2000, int(c.maximum * 10)) : 0);
        EXPECT_EQ(rig.view.status, kLocatorIdle);
        EXPECT_EQ(rig.view.lamps[LocatorLamp::kMode].colour,
                  locating ? LampColour::kBlue : LampColour::kRed);
    }
}

// Maximum 40.0: 30.0 is not at the point, 30.1 ... 38.0 near, 38.1 at; every 350 ms, with
// the instrument's lamp and a tone.
TEST(Locator, LocatingModeJudgesEveryReadingAgainstTheMaximum) {
    LocatorRig rig;
    rig.settings.locator.keepMaximum = true;
    rig.settings.locator.maximumMicroAmps = 40.0;
    LocatorSession& s = rig.Open();
    ASSERT_EQ(s.Mode(), LocatorMode::kLocating);
    EXPECT_EQ(rig.view.bands, (LevelBands{320, 60, 20}));
    std::vector<unsigned> script;
    for (unsigned counts : {600u, 602u, 760u, 762u, 1300u}) script.insert(script.end(), 400, counts);
    rig.instrument->ScriptReadings(script);
    rig.StopAfter(5 * 400 + 200);
    rig.view.balances.clear();
    s.Run();
    // Each reading was judged at least once, and only so.
    std::map<std::string, std::string> judged;
    for (const auto& [reading, verdict] : rig.view.verdicts) {
        if (judged.count(reading)) {
            EXPECT_EQ(judged[reading], verdict) << reading;
        }
        judged[reading] = verdict;
    }
    EXPECT_EQ(judged["30.0"], kLocatorNotAt);
    EXPECT_EQ(judged["30.1"], kLocatorNear);
    EXPECT_EQ(judged["38.0"], kLocatorNear);
    EXPECT_EQ(judged["38.1"], kLocatorAt);
    EXPECT_EQ(judged["65.0"], kLocatorAt);
    // Balance: 30.0 - 40.0 = -10; 25 µA above the maximum shows +20.
    EXPECT_NE(std::find(rig.view.balances.begin(), rig.view.balances.end(), -10.0),
              rig.view.balances.end());
    EXPECT_NE(std::find(rig.view.balances.begin(), rig.view.balances.end(), 20.0),
              rig.view.balances.end());
    EXPECT_EQ(s.Maximum(), 40.0);  // locating mode never moves the maximum
    // Each verdict drives the status lamp and plays its tone.
    EXPECT_GT(rig.Count("SAB5D"), 0);  // tone 10
    EXPECT_GT(rig.Count("S905D"), 0);  // tone 11
    EXPECT_GT(rig.Count("S685D"), 0);  // tone 12
    const auto& log = rig.instrument->CommandLog();
    for (size_t i = 0; i + 2 < log.size(); ++i) {
        if (log[i + 2] == "SAB5D") {
            EXPECT_EQ(log[i] + log[i + 1], "C007FF0000");
        }
        if (log[i + 2] == "S905D") {
            EXPECT_EQ(log[i] + log[i + 1], "C007FF007F");
        }
        if (log[i + 2] == "S685D") {
            EXPECT_EQ(log[i] + log[i + 1], "C0000F00FF");
        }
    }
    // About one judgement every 350 ms.
    EXPECT_NEAR(s.Evaluations(), (5 * 400 + 200) / 350, 1);
}

TEST(Locator, SoundIndicationSilencesTheTonesOnly) {
    LocatorRig rig;
    rig.settings.locator.keepMaximum = true;
    rig.settings.locator.maximumMicroAmps = 40.0;
    rig.settings.locator.sound = false;
    LocatorSession& s = rig.Open();
    rig.instrument->ScriptReadings({800}, true);
    rig.StopAfter(2000);
    s.Run();
    EXPECT_GT(s.Evaluations(), 3);
    EXPECT_EQ(rig.Count("S685D"), 0);
    EXPECT_GT(rig.Count("F00FF"), 3);
}

// Memory mode: the operator sweeps over the region; the highest reading is kept and the
// mode choices come on. Locating mode then finds the point again and again.
TEST(Locator, MemoryModeRemembersThePeakOfTheSweep) {
    LocatorRig rig;
    AcupointGradient gradient;
    gradient.peakMicroAmps = 60.0;
    gradient.backgroundMicroAmps = 15.0;
    rig.instrument->SetGradient(gradient);
    VirtualOperator op = VirtualOperator::EveryRun();
    op.approachMs = 100;
    op.sweepFromMm = 15.0;
    op.sweepToMm = -15.0;
    op.sweepMs = 3000;
    rig.instrument->SetOperator(op);
    LocatorSession& s = rig.Open();
    ASSERT_EQ(s.Mode(), LocatorMode::kMemory);
    EXPECT_FALSE(rig.view.controls.modeChoices);
    rig.StopAfter(4000);
    s.Run();
    EXPECT_NEAR(s.Maximum(), 60.0, 0.1);
    EXPECT_EQ(Trim(rig.view.maximum), "60.0");
    EXPECT_EQ(rig.view.maximumBar, 600);
    EXPECT_TRUE(rig.view.controls.modeChoices);
    EXPECT_TRUE(rig.view.controls.clear);
    EXPECT_GT(rig.Count("SD05D"), 8);  // tone 9 every 350 ms
    EXPECT_EQ(rig.Count("SAB5D"), 0);

    s.SetMode(LocatorMode::kLocating);
    rig.view.verdicts.clear();
    rig.StopAfter(6100);
    s.Run();
    std::map<std::string, int> verdicts;
    for (const auto& v : rig.view.verdicts) ++verdicts[v.second];
    EXPECT_GT(verdicts[kLocatorNotAt], 3);
    EXPECT_GT(verdicts[kLocatorNear], 0);
    EXPECT_GT(verdicts[kLocatorAt], 0);
}

// Below the contact threshold nothing is judged; the run waits.
TEST(Locator, ReadingsBelowTheThresholdWait) {
    LocatorRig rig;
    rig.settings.locator.keepMaximum = true;
    rig.settings.locator.maximumMicroAmps = 40.0;
    rig.settings.locator.sensitivityMicroAmps = 5;
    LocatorSession& s = rig.Open();
    rig.instrument->ScriptReadings({99}, true);  // 4.95 µA: under 5 x 20 counts
    rig.StopAfter(1500);
    s.Run();
    EXPECT_EQ(s.Evaluations(), 0);
    EXPECT_EQ(rig.view.status, kLocatorIdle);
}

// The instrument pulled out: readings are 0, the run waits below the threshold until it is
// stopped, and the run ends as always.
TEST(Locator, InstrumentPulledOutWaitsUntilStopped) {
    LocatorRig rig;
    rig.settings.locator.keepMaximum = true;
    rig.settings.locator.maximumMicroAmps = 40.0;
    LocatorSession& s = rig.Open();
    rig.instrument->ScriptReadings({800}, true);
    rig.platform.UnplugAt(rig.slot, rig.clock.NowMs() + 1000);
    rig.StopAfter(3000);
    s.Run();
    const int evaluations = s.Evaluations();
    EXPECT_GT(evaluations, 0);
    EXPECT_LE(evaluations, 1000 / 350 + 1);
    EXPECT_EQ(Trim(rig.view.reading), "0.0");
    EXPECT_TRUE(rig.view.controls.start);
    EXPECT_FALSE(s.Running());
}

TEST(Locator, AfterARunTheChoicesNeedAMaximumAboveTheSensitivity) {
    struct Case {
        double maximum;
        int sensitivity;
        bool usable;
    };
    for (const Case& c : {Case{4.0, 5, false}, Case{40.0, 5, true}}) {
        LocatorRig rig;
        rig.settings.locator.keepMaximum = true;
        rig.settings.locator.maximumMicroAmps = c.maximum;
        rig.settings.locator.sensitivityMicroAmps = c.sensitivity;
        LocatorSession& s = rig.Open();
        EXPECT_TRUE(rig.view.controls.modeChoices);
        rig.StopAfter(500);
        s.Run();
        EXPECT_EQ(rig.view.controls.modeChoices, c.usable) << c.maximum;
        EXPECT_EQ(rig.view.controls.clear, c.usable) << c.maximum;
        EXPECT_TRUE(rig.view.controls.start);
        EXPECT_FALSE(rig.view.controls.stop);
        EXPECT_TRUE(rig.view.controls.highPotentialBox);
        EXPECT_EQ(rig.view.lamps[LocatorLamp::kState].colour, LampColour::kBlack);
        EXPECT_EQ(rig.view.lamps[LocatorLamp::kRun], LampLook{});
        EXPECT_EQ(rig.view.status, kLocatorIdle);
        EXPECT_EQ(rig.instrument->CommandLog().back(), "X0000");
    }
}

TEST(Locator, RunSetsUpThePotentialAndTheProbe) {
    for (bool high : {false, true}) {
        LocatorRig rig;
        rig.settings.locator.highPotential = high;
        LocatorSession& s = rig.Open();
        bool boxDuringRun = true;
        rig.pump.PostAt(rig.clock.NowMs() + 100,
                        [&] { boxDuringRun = rig.view.controls.highPotentialBox; });
        rig.StopAfter(300);
        s.Run();
        const std::vector<std::string> start(rig.instrument->CommandLog().begin(),
                                             rig.instrument->CommandLog().begin() + 5);
        EXPECT_EQ(start, (std::vector<std::string>{"X0000", high ? "H0000" : "L0000", "K0001",
                                                   "F007F", "C0000"}));
        EXPECT_FALSE(boxDuringRun);
    }
}

TEST(Locator, ClearingGoesBackToMemoryMode) {
    for (bool sound : {true, false}) {
        LocatorRig rig;
        rig.settings.locator.keepMaximum = true;
        rig.settings.locator.maximumMicroAmps = 40.0;
        rig.settings.locator.sound = sound;
        LocatorSession& s = rig.Open();
        s.Clear();
        EXPECT_EQ(s.Maximum(), 0.0);
        EXPECT_EQ(s.Mode(), LocatorMode::kMemory);
        EXPECT_EQ(rig.view.mode, LocatorMode::kMemory);
        EXPECT_EQ(Trim(rig.view.maximum), "0.0");
        EXPECT_EQ(rig.view.maximumBar, 0);
        EXPECT_FALSE(rig.view.controls.modeChoices);
        EXPECT_FALSE(rig.view.controls.clear);
        EXPECT_EQ(rig.view.status, kLocatorMemoryMode);
        EXPECT_EQ(rig.Count("S8863"), sound ? 1 : 0);
    }
}

// Closing writes the five items; the maximum comes back only when it is to be kept.
TEST(Locator, ClosingWritesTheSettings) {
    for (bool keep : {true, false}) {
        LocatorRig rig;
        LocatorSession& s = rig.Open();
        rig.instrument->ScriptReadings({700, 700, 700, 700, 700, 700}, false);
        rig.StopAfter(200);
        s.Run();
        s.SetKeepMaximum(keep);
        s.SetSound(false);
        s.SetSensitivity(12);
        s.SetHighPotential(true);
        s.Closing();
        EXPECT_EQ(rig.saves, 1);
        EXPECT_DOUBLE_EQ(rig.settings.locator.maximumMicroAmps, 35.0);
        EXPECT_EQ(rig.settings.locator.keepMaximum, keep);
        EXPECT_FALSE(rig.settings.locator.sound);
        EXPECT_EQ(rig.settings.locator.sensitivityMicroAmps, 12);
        EXPECT_TRUE(rig.settings.locator.highPotential);
        LocatorSession& again = rig.Open();
        EXPECT_EQ(again.Maximum(), keep ? 35.0 : 0.0);
        EXPECT_EQ(again.Mode(), keep ? LocatorMode::kLocating : LocatorMode::kMemory);
    }
}

}  // namespace
}  // namespace olva::measuring
