#include "device/instrumentconnection.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "model/messages.h"
#include "support/scriptedmessages.h"
#include "support/simrig.h"

namespace olva {
namespace {

using test::SimRig;

using RecordingMessages = test::ScriptedMessages;

bool Sent(const SimRig& rig, const std::string& command) {
    const auto& log = rig.Log();
    return std::find(log.begin(), log.end(), command) != log.end();
}

TEST(InstrumentConnection, FindsAnInstrumentPluggedInBeforeStartWithoutBalloon) {
    SimRig rig;
    InstrumentConnection& connection = rig.connection;
    connection.SetStartupPending(true);
    connection.Install();
    EXPECT_TRUE(connection.Online());
    EXPECT_TRUE(rig.link.HasInstrument());
    EXPECT_TRUE(rig.notifier.balloons.empty());
    EXPECT_TRUE(rig.notifier.trayOnline);
    EXPECT_EQ(rig.notifier.trayHint, "Torvix Meridian Instruments\nO.L.V.A. is on-line.");
    const InstrumentInfo& info = connection.Info();
    EXPECT_EQ(info.serialNumber, "200517060A42");
    EXPECT_EQ(info.hardwareVersion, "OLVA6-20051706-A02");
    EXPECT_TRUE(info.ownFullScale);
    EXPECT_EQ(connection.HardwareVersionText(), "OLVA6-20051706-A02");
}

TEST(InstrumentConnection, UnplugAndReplugAfterStartShowBothBalloons) {
    SimRig rig;
    InstrumentConnection& connection = rig.connection;
    connection.SetStartupPending(true);
    connection.Install();
    connection.SetStartupPending(false);

    rig.platform.Unplug(rig.slot);
    rig.pump.ProcessEvents();
    EXPECT_FALSE(connection.Online());
    EXPECT_FALSE(rig.link.HasInstrument());
    EXPECT_FALSE(rig.notifier.trayOnline);
    EXPECT_EQ(rig.notifier.trayHint, "Torvix Meridian Instruments\nO.L.V.A. is off-line !!");
    ASSERT_EQ(rig.notifier.balloons.size(), 1u);
    EXPECT_EQ(rig.notifier.balloons[0].icon, BalloonIcon::kError);
    EXPECT_EQ(rig.notifier.balloons[0].title, "O.L.V.A. Information");
    EXPECT_EQ(rig.notifier.balloons[0].text, "O.L.V.A. 已中断联机！");
    EXPECT_EQ(rig.platform.OpenDevices(), 0u);  // checked back in

    rig.platform.Replug(rig.slot);
    rig.pump.ProcessEvents();
    EXPECT_TRUE(connection.Online());
    ASSERT_EQ(rig.notifier.balloons.size(), 2u);
    EXPECT_EQ(rig.notifier.balloons[1].icon, BalloonIcon::kInformation);
    EXPECT_EQ(rig.notifier.balloons[1].text, "O.L.V.A. 已联机");
    EXPECT_EQ(rig.notifier.balloons[1].timeoutMs, 10000);
}

TEST(InstrumentConnection, AnotherMakersDeviceChangesNothing) {
    SimRig rig;
    InstrumentConnection& connection = rig.connection;
    connection.Install();
    HidDevice* held = rig.link.Instrument();
    const size_t balloons = rig.notifier.balloons.size();
    auto other = std::make_shared<SimulatedInstrument>("KEYBOARD");
    rig.platform.Plug(other, HidDeviceAttributes{0x046D, 0xC31C});
    rig.pump.ProcessEvents();
    EXPECT_TRUE(connection.Online());
    EXPECT_EQ(rig.link.Instrument(), held);
    EXPECT_EQ(rig.notifier.balloons.size(), balloons);
    EXPECT_TRUE(other->CommandLog().empty());
}

TEST(InstrumentConnection, IgnoresAnotherMakersDeviceWhenNoInstrumentIsPlugged) {
    test::SimPlatformRig<> rig(0);
    test::RecordingNotifier notifier;
    InstrumentStack stack(rig.clock, rig.platform, rig.pump, notifier);
    DeviceLink& link = stack.link;
    InstrumentConnection& connection = stack.connection;
    auto other = std::make_shared<SimulatedInstrument>(kOwnFullScaleVersion);
    rig.platform.Plug(other, HidDeviceAttributes{0x046D, kInstrumentProductId});
    connection.Install();
    EXPECT_FALSE(connection.Online());
    EXPECT_FALSE(link.HasInstrument());
    EXPECT_EQ(connection.HardwareVersionText(), "None!");
    EXPECT_EQ(connection.Info().serialNumber, "None!");
    EXPECT_EQ(connection.ModelText(), "None!");
}

TEST(InstrumentConnection, FallsBackToThePredicateSearch) {
    SimRig rig;
    rig.platform.SetCheckOutByIdFails(true);
    InstrumentConnection& connection = rig.connection;
    connection.Install();
    EXPECT_TRUE(connection.Online());
}

TEST(InstrumentConnection, OwnFullScaleComesFromRegisters) {
    struct Case {
        const char* name;
        std::string version;
        uint8_t r0b, r0c, r09, r0a;
        const char* dropReadOf;  // a register read that gets no reply
        int standard;
        int high;
    };
    const Case cases[] = {
        {"own, 0F A0", kOwnFullScaleVersion, 0x0F, 0xA0, 0x0E, 0x10, nullptr, 4000, 3600},
        {"own, standard byte missing", kOwnFullScaleVersion, 0x0F, 0xA0, 0x0E, 0x10, "R0C", 4060,
         3600},
        {"own, zero", kOwnFullScaleVersion, 0x00, 0x00, 0x0E, 0x10, nullptr, 4060, 3600},
        {"other version", "OLVA6-20040101-A01", 0x0F, 0xA0, 0x0E, 0x10, nullptr, 4060, 4060},
        {"empty version", "", 0x0F, 0xA0, 0x0E, 0x10, nullptr, 4060, 4060},
    };
    for (const Case& c : cases) {
        SimRig rig(1000, c.version);
        rig.instrument->SetRegister(0x0B, c.r0b);
        rig.instrument->SetRegister(0x0C, c.r0c);
        rig.instrument->SetRegister(0x09, c.r09);
        rig.instrument->SetRegister(0x0A, c.r0a);
        if (c.dropReadOf) rig.instrument->InjectFault(SimFault::kDrop, 3, c.dropReadOf);
        InstrumentConnection& connection = rig.connection;
        connection.Install();
        EXPECT_EQ(connection.Info().fullScaleStandard, c.standard) << c.name;
        EXPECT_EQ(connection.Info().fullScaleHigh, c.high) << c.name;
        const bool own = c.version == kOwnFullScaleVersion;
        EXPECT_EQ(connection.Info().ownFullScale, own) << c.name;
        for (const char* reg : {"R0900", "R0A00", "R0B00", "R0C00"}) {
            EXPECT_EQ(Sent(rig, reg), own) << c.name << " " << reg;
        }
    }
}

TEST(InstrumentConnection, HardwareVersionTexts) {
    SimRig rig(1000, "");
    InstrumentConnection& connection = rig.connection;
    connection.Install();
    EXPECT_TRUE(connection.Online());
    EXPECT_EQ(connection.HardwareVersionText(), "USB Status Error!");
}

TEST(InstrumentConnection, SerialRegisterWithoutReplyAddsNothing) {
    SimRig rig;
    rig.instrument->InjectFault(SimFault::kDrop, 3, "R02");
    InstrumentConnection& connection = rig.connection;
    connection.Install();
    EXPECT_EQ(connection.Info().serialNumber, "2005060A42");
}

TEST(InstrumentConnection, PulledOutWhileBeingReadEndsOffline) {
    SimRig rig;
    rig.instrument->SetLatencyMs(5);
    rig.platform.UnplugAt(rig.slot, rig.clock.NowMs() + 12);
    InstrumentConnection& connection = rig.connection;
    connection.Install();
    EXPECT_FALSE(connection.Online());
    EXPECT_FALSE(rig.link.HasInstrument());
    // The remaining reads failed at once instead of waiting three attempts each.
    EXPECT_LT(rig.clock.NowMs() - 1000, 150u);
}

TEST(InstrumentConnection, GuardShowsTheOfflineMessage) {
    SimRig rig;
    InstrumentConnection& connection = rig.connection;
    RecordingMessages messages;
    EXPECT_FALSE(connection.RequireOnline(messages));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].first, 6);
    EXPECT_EQ(messages.shown[0].second, "O.L.V.A.已经脱机！请重新连接装置");

    connection.Install();
    EXPECT_TRUE(connection.RequireOnline(messages));
    EXPECT_EQ(messages.shown.size(), 1u);
}

}  // namespace
}  // namespace olva
