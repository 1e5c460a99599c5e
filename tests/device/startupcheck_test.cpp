#include "device/startupcheck.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/simrig.h"

namespace olva {
namespace {

using test::SimRig;
using Strings = std::vector<std::string>;

struct RecordingView : StartupCheckView {
    std::string model = "-", serial = "-", hardware = "-";
    int fieldWrites = 0;
    LedColour led = LedColour::kRed;
    std::vector<int> progress;
    std::array<bool, 8> lamps{};
    std::vector<std::string> status;

    void SetFields(const std::string& m, const std::string& s, const std::string& h) override {
        model = m;
        serial = s;
        hardware = h;
        ++fieldWrites;
    }
    void SetLed(LedColour colour) override { led = colour; }
    void SetProgress(int percent) override { progress.push_back(percent); }
    void SetStageLamp(int lamp, bool on) override { lamps.at(static_cast<size_t>(lamp)) = on; }
    void SetStatusLine(const std::string& text) override { status.push_back(text); }
};

const Strings kLampCommands = {"C007F", "F00FF", "A00FF", "A0000",
                               "B00FF", "B0000", "I00FF", "X0000"};

struct CheckRig {
    explicit CheckRig(std::string version = kOwnFullScaleVersion, bool plugged = true)
        : rig(1000, std::move(version)), connection(rig.connection) {
        if (!plugged) rig.platform.Unplug(rig.slot);
        connection.Install();
        rig.instrument->ClearLog();
    }
    StartupOutcome Run() {
        StartupCheck check(rig.clock, rig.pump, rig.link, connection, view);
        return check.Run();
    }
    SimRig rig;
    InstrumentConnection& connection;
    RecordingView view;
};

TEST(StartupCheck, SuccessSendsEachLampStepOnceThenIdle) {
    CheckRig c;
    const uint32_t start = c.rig.clock.NowMs();
    EXPECT_EQ(c.Run(), StartupOutcome::kSuccess);
    EXPECT_EQ(c.rig.Log(), kLampCommands);
    EXPECT_GE(c.rig.clock.NowMs() - start, 1500u);
    EXPECT_EQ(c.view.led, LedColour::kGreen);
    EXPECT_EQ(c.view.model, "OLVA6 Meridian Energy Analyzer");
    EXPECT_EQ(c.view.serial, "200517060A42");
    EXPECT_EQ(c.view.hardware, "OLVA6-20051706-A02");
    EXPECT_EQ(c.view.status.front(), "Environment Setup. Please Wait....");
    EXPECT_EQ(c.view.status.back(), "Done.");
    EXPECT_EQ(c.view.progress.back(), 100);
    EXPECT_TRUE(std::is_sorted(c.view.progress.begin(), c.view.progress.end()));
    for (int lamp = 1; lamp <= 7; ++lamp) EXPECT_TRUE(c.view.lamps[lamp]) << lamp;
}

TEST(StartupCheck, LampStepsFallInTheirThirds) {
    CheckRig c;
    const uint32_t start = c.rig.clock.NowMs();
    c.Run();
    const std::vector<uint32_t>& times = c.rig.instrument->CommandTimesMs();
    ASSERT_EQ(times.size(), kLampCommands.size());
    // First step before 500 ms, second from 500 ms, third from 1000 ms, idle at the end.
    for (size_t i = 0; i < 3; ++i) EXPECT_LT(times[i] - start, 500u) << i;
    for (size_t i = 3; i < 5; ++i) {
        EXPECT_GE(times[i] - start, 500u) << i;
        EXPECT_LT(times[i] - start, 1000u) << i;
    }
    for (size_t i = 5; i < 7; ++i) {
        EXPECT_GE(times[i] - start, 1000u) << i;
        EXPECT_LT(times[i] - start, 1500u) << i;
    }
    EXPECT_GE(times[7] - start, 1500u);
}

TEST(StartupCheck, SlowInstrumentStillGetsEveryStepOnce) {
    CheckRig c;
    c.rig.instrument->SetLatencyMs(90);
    c.rig.instrument->InjectFault(SimFault::kDrop, 6, "A");  // 300 ms per lamp-A command
    EXPECT_EQ(c.Run(), StartupOutcome::kSuccess);
    Strings distinct;
    for (const std::string& s : c.rig.Log()) {
        if (distinct.empty() || distinct.back() != s) distinct.push_back(s);
    }
    EXPECT_EQ(distinct, kLampCommands);
}

TEST(StartupCheck, OutcomesWithoutSuccessSendNothing) {
    struct Case {
        const char* name;
        std::string version;
        bool plugged;
        StartupOutcome outcome;
        LedColour led;
        const char* model;
        const char* serial;
        const char* hardware;
        const char* status;
    };
    const Case cases[] = {
        {"no instrument", kOwnFullScaleVersion, false, StartupOutcome::kNoInstrument,
         LedColour::kRed, "None!", "None!", "None!",
         "O.L.V.A.并未启动！请检查电源是否开启，USB联机是否正常。"},
        {"empty version string", "", true, StartupOutcome::kNoHardwareVersion, LedColour::kYellow,
         "OLVA6 Meridian Energy Analyzer", "200517060A42", "USB Status Error!",
         "USB界面异常！请检查O.L.V.A.的USB联机"},
    };
    for (const Case& k : cases) {
        CheckRig c(k.version, k.plugged);
        EXPECT_EQ(c.Run(), k.outcome) << k.name;
        EXPECT_TRUE(c.rig.Log().empty()) << k.name;
        EXPECT_EQ(c.view.led, k.led) << k.name;
        EXPECT_EQ(c.view.model, k.model) << k.name;
        EXPECT_EQ(c.view.serial, k.serial) << k.name;
        EXPECT_EQ(c.view.hardware, k.hardware) << k.name;
        EXPECT_EQ(c.view.status.back(), k.status) << k.name;
        EXPECT_EQ(c.view.progress.back(), 100) << k.name;
    }
}

TEST(StartupCheck, FieldsAreFilledAroundAThird) {
    CheckRig c;
    struct FieldWatch : RecordingView {
        int progressAtFill = -1;
        void SetFields(const std::string& m, const std::string& s, const std::string& h) override {
            RecordingView::SetFields(m, s, h);
            if (!m.empty() && progressAtFill < 0)
                progressAtFill = progress.empty() ? 0 : progress.back();
        }
    } view;
    StartupCheck check(c.rig.clock, c.rig.pump, c.rig.link, c.connection, view);
    check.Run();
    EXPECT_GE(view.progressAtFill, 27);
    EXPECT_LE(view.progressAtFill, 33);
}

TEST(StartupCheck, FadeOpacity) {
    struct Case {
        uint32_t ms;
        int opacity;
    };
    for (Case c : {Case{0, 255}, Case{100, 191}, Case{200, 128}, Case{399, 1}, Case{400, 0},
                   Case{5000, 0}}) {
        EXPECT_EQ(StartupCheck::FadeOpacity(c.ms), c.opacity) << c.ms;
    }
}

}  // namespace
}  // namespace olva
