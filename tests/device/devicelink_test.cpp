#include "device/devicelink.h"

#include <gtest/gtest.h>

#include "device/instrumentconnection.h"
#include "support/simrig.h"

namespace olva {
namespace {

using test::SimRig;
using Strings = std::vector<std::string>;

TEST(DeviceLink, SendsTheFramedReportAndTakesTheReply) {
    SimRig rig;
    rig.Attach();
    ASSERT_TRUE(rig.link.SendCommand("X0000"));
    const std::vector<uint8_t> expected = {0, 'X', '0', '0', '0', '0', ' ', ' ', ' '};
    EXPECT_EQ(rig.instrument->LastReport(), expected);
    EXPECT_EQ(rig.link.LastReply(), "X0000");
    EXPECT_TRUE(rig.link.ReplyArrived());
}

TEST(DeviceLink, CutsACommandLongerThanTheReport) {
    SimRig rig;
    rig.instrument->SetOutputReportLength(4);
    rig.Attach();
    rig.link.SendCommand("W0705");
    const std::vector<uint8_t> expected = {0, 'W', '0', '7'};
    EXPECT_EQ(rig.instrument->LastReport(), expected);
}

// Attempts, results and time spent for replies that go wrong.
TEST(DeviceLink, RetriesRefusalsTimeoutsAndFailedWrites) {
    struct Case {
        const char* name;
        std::vector<SimFault> faults;  // one per attempt
        bool ok;
        size_t attempts;
        uint32_t minMs;
        uint32_t maxMs;
    };
    const Case cases[] = {
        {"refused three times",
         {SimFault::kRefuse, SimFault::kRefuse, SimFault::kRefuse},
         false,
         3,
         3,
         3},
        {"refused then answered", {SimFault::kRefuse}, true, 2, 2, 2},
        {"no reply at all",
         {SimFault::kDrop, SimFault::kDrop, SimFault::kDrop},
         false,
         3,
         300,
         300},
        {"one reply lost", {SimFault::kDrop}, true, 2, 101, 101},
        {"write failed once", {SimFault::kFailWrite}, true, 2, 101, 101},
        {"every write failed",
         {SimFault::kFailWrite, SimFault::kFailWrite, SimFault::kFailWrite},
         false,
         3,
         300,
         300},
        {"garbage is a reply", {SimFault::kGarbage}, true, 1, 1, 1},
    };
    for (const Case& c : cases) {
        SimRig rig;
        rig.Attach();
        for (SimFault f : c.faults) rig.instrument->InjectFault(f);
        const uint32_t start = rig.clock.NowMs();
        const bool ok = rig.link.SendCommand("L0000");
        const uint32_t spent = rig.clock.NowMs() - start;
        EXPECT_EQ(ok, c.ok) << c.name;
        EXPECT_EQ(rig.Log().size(), c.attempts) << c.name;
        EXPECT_GE(spent, c.minMs) << c.name;
        EXPECT_LE(spent, c.maxMs) << c.name;
        if (!c.ok) {
            EXPECT_EQ(rig.link.LastReply(), "") << c.name;
        }
        EXPECT_EQ(rig.link.ReplyArrived(), c.ok) << c.name;
    }
}

TEST(DeviceLink, RefusalThenReadingGivesTheReading) {
    SimRig rig;
    rig.Attach();
    rig.instrument->SetSubject(VirtualSubject::Uniform(12.8));  // 12.8 µA x 20 = 256 counts
    rig.instrument->TouchPoint(1);
    rig.link.SendCommand("K0001");
    rig.instrument->ClearLog();
    rig.instrument->InjectFault(SimFault::kRefuse);
    EXPECT_EQ(rig.link.ReadCurrent(), 256u);
    EXPECT_EQ(rig.Log(), (Strings{"D0000", "D0000"}));
    EXPECT_EQ(rig.link.LastReply(), "D0100");
}

TEST(DeviceLink, NoReplyReadsAsZero) {
    SimRig rig;
    rig.Attach();
    rig.instrument->InjectFault(SimFault::kDrop, 3);
    EXPECT_EQ(rig.link.ReadCurrent(), 0u);
    EXPECT_EQ(rig.Log().size(), 3u);
}

TEST(DeviceLink, GarbageReplyReadsAsZero) {
    SimRig rig;
    rig.Attach();
    rig.instrument->SetGarbage("D0#G!\x01");
    rig.instrument->InjectFault(SimFault::kGarbage);
    EXPECT_EQ(rig.link.ReadCurrent(), 0u);
    EXPECT_EQ(rig.link.LastReply(), "D0#G!");
}

TEST(DeviceLink, LateReplyIsTakenAsTheReplyToTheRepeatedCommand) {
    SimRig rig;
    rig.Attach();
    rig.instrument->SetLateByMs(150);
    rig.instrument->InjectFault(SimFault::kLate);  // first attempt answers at 150 ms
    rig.instrument->InjectFault(SimFault::kDrop);  // the repeated one never answers
    const uint32_t start = rig.clock.NowMs();
    EXPECT_TRUE(rig.link.SendCommand("H0000"));
    EXPECT_EQ(rig.clock.NowMs() - start, 150u);
    EXPECT_EQ(rig.Log().size(), 2u);
    EXPECT_EQ(rig.link.LastReply(), "H0000");
}

TEST(DeviceLink, ReplyAtExactly100MsStillCounts) {
    for (uint32_t latency : {99u, 100u, 101u}) {
        SimRig rig;
        rig.Attach();
        rig.instrument->SetLatencyMs(latency);
        rig.link.SendCommand("A00FF");
        EXPECT_EQ(rig.Log().size(), latency <= 100 ? 1u : 2u) << latency;
    }
}

TEST(DeviceLink, WaitsSurviveTheTickCounterWrapping) {
    // Starts 40 ms before the 32-bit counter wraps.
    SimRig rig(0xFFFFFFFFu - 39);
    rig.Attach();
    rig.instrument->InjectFault(SimFault::kDrop, 3);
    const uint32_t start = rig.clock.NowMs();
    EXPECT_FALSE(rig.link.SendCommand("D0000"));
    EXPECT_EQ(rig.clock.NowMs() - start, 300u);
    EXPECT_EQ(rig.Log().size(), 3u);

    rig.instrument->SetLatencyMs(60);
    rig.clock.Set(0xFFFFFFFFu - 9);
    rig.instrument->ClearLog();
    EXPECT_TRUE(rig.link.SendCommand("D0000"));
    EXPECT_EQ(rig.Log().size(), 1u);
}

TEST(DeviceLink, WithoutInstrumentEveryCommandFailsAtOnce) {
    SimRig rig;
    const uint32_t start = rig.clock.NowMs();
    EXPECT_FALSE(rig.link.SendCommand("X0000"));
    EXPECT_EQ(rig.link.ReadCurrent(), 0u);
    EXPECT_EQ(rig.link.ReadRegister(0x00), "");
    EXPECT_EQ(rig.link.ReadMeasurementCounter(), 0u);
    EXPECT_TRUE(rig.link.PlayTone(ToneKind::kNotice));
    EXPECT_EQ(rig.clock.NowMs(), start);
    EXPECT_EQ(rig.pump.Calls(), 0u);
    EXPECT_EQ(rig.link.LastReply(), "");
    EXPECT_FALSE(rig.link.ReplyArrived());
    EXPECT_TRUE(rig.Log().empty());
}

TEST(DeviceLink, ProbeFaultRaisesAndHidesTheBalloon) {
    SimRig rig;
    rig.Attach();
    rig.instrument->SetSubject(VirtualSubject::Uniform(0.8));  // 16 counts
    rig.instrument->TouchPoint(3);
    rig.link.SendCommand("K0001");
    rig.instrument->InjectFault(SimFault::kProbeFault);
    EXPECT_EQ(rig.link.ReadCurrent(), 1u);
    ASSERT_EQ(rig.notifier.balloons.size(), 1u);
    EXPECT_EQ(rig.notifier.balloons[0].icon, BalloonIcon::kError);
    EXPECT_EQ(rig.notifier.balloons[0].title, "O.L.V.A. Information");
    EXPECT_EQ(rig.notifier.balloons[0].text, "O.L.V.A. 检测棒异常！请检查..");
    EXPECT_EQ(rig.notifier.balloons[0].timeoutMs, 10000);
    EXPECT_TRUE(rig.link.ProbeFaultShown());
    EXPECT_EQ(rig.notifier.hides, 0);

    EXPECT_EQ(rig.link.ReadCurrent(), 16u);
    EXPECT_EQ(rig.notifier.hides, 1);
    EXPECT_FALSE(rig.link.ProbeFaultShown());
    EXPECT_EQ(rig.link.ReadCurrent(), 16u);
    EXPECT_EQ(rig.notifier.hides, 1);  // hidden once, not again
}

TEST(DeviceLink, CounterIncrementWritesThreeRegistersInOrder) {
    SimRig rig;
    rig.Attach();
    rig.instrument->SetMeasurementCounter(0x0001FF);
    EXPECT_EQ(rig.link.ReadMeasurementCounter(), 511u);
    rig.instrument->ClearLog();
    EXPECT_EQ(rig.link.IncrementMeasurementCounter(), 512u);
    EXPECT_EQ(rig.Log(), (Strings{"R0600", "R0700", "R0800", "W0600", "W0702", "W0800"}));
    EXPECT_EQ(rig.instrument->MeasurementCounter(), 512u);
}

TEST(DeviceLink, CounterWrapsAtTwentyFourBits) {
    SimRig rig;
    rig.Attach();
    rig.instrument->SetMeasurementCounter(0xFFFFFF);
    EXPECT_EQ(rig.link.IncrementMeasurementCounter(), 0u);
    EXPECT_EQ(rig.instrument->MeasurementCounter(), 0u);
}

TEST(DeviceLink, UnreadableCounterIsNeverOverwritten) {
    SimRig rig;
    rig.Attach();
    rig.instrument->SetMeasurementCounter(0x0501FF);
    rig.instrument->InjectFault(SimFault::kDrop, 3, "R06");
    EXPECT_EQ(rig.link.IncrementMeasurementCounter(), 0u);
    for (const std::string& command : rig.Log()) EXPECT_NE(command[0], 'W') << command;
    EXPECT_EQ(rig.instrument->MeasurementCounter(), 0x0501FFu);
}

// Replies slower than the wait: the reply to a repeated register read must never pass for
// the next register's, so the counter is read and written back right.
TEST(DeviceLink, SlowRepliesNeverCorruptTheCounter) {
    for (uint32_t latency : {101u, 150u, 199u, 250u, 290u}) {
        SimRig rig;
        rig.Attach();
        rig.instrument->SetLatencyMs(latency);
        rig.instrument->SetMeasurementCounter(0x0001FF);
        EXPECT_EQ(rig.link.ReadRegister(0x06), "00") << latency;
        EXPECT_EQ(rig.link.ReadRegister(0x07), "01") << latency;
        EXPECT_EQ(rig.link.ReadRegister(0x08), "FF") << latency;
        EXPECT_EQ(rig.link.ReadMeasurementCounter(), 511u) << latency;
        EXPECT_EQ(rig.link.IncrementMeasurementCounter(), 512u) << latency;
        EXPECT_EQ(rig.instrument->MeasurementCounter(), 512u) << latency;
    }
}

// The repeated tone command's reply comes after its exchange ended; it must not pass for
// the reading that follows (it would read as 0x863 counts).
TEST(DeviceLink, LateReplyOfAnEndedExchangeIsDiscarded) {
    SimRig rig;
    rig.Attach();
    rig.instrument->SetLatencyMs(120);
    rig.instrument->SetSubject(VirtualSubject::Uniform(10.0));  // 200 counts
    rig.instrument->TouchPoint(1);
    rig.instrument->Answer("K0001", rig.clock.NowMs());
    EXPECT_TRUE(rig.link.SendCommand("S8863"));
    EXPECT_EQ(rig.link.LateRepliesAwaited(), 1);  // the repeated command's reply is owed
    EXPECT_EQ(rig.link.ReadCurrent(), 200u);
    EXPECT_EQ(rig.link.LastReply(), "D00C8");
}

TEST(DeviceLink, OwedReplyThatNeverComesDelaysTheNextExchangeOnce) {
    SimRig rig;
    rig.Attach();
    rig.instrument->InjectFault(SimFault::kDrop);
    EXPECT_TRUE(rig.link.SendCommand("L0000"));  // answered on the second attempt
    const uint32_t start = rig.clock.NowMs();
    EXPECT_TRUE(rig.link.SendCommand("H0000"));
    EXPECT_TRUE(rig.link.SendCommand("K0001"));
    const uint32_t spent = rig.clock.NowMs() - start;
    EXPECT_LE(spent, DeviceLink::kLateReplyMs + 2);
    EXPECT_EQ(rig.link.LastReply(), "K0001");
}

TEST(DeviceLink, RegisterReadThatAnswersNoNumberFails) {
    struct Case {
        const char* garbage;
        bool ok;
    };
    const Case cases[] = {
        {"R06G!", false},  // not a number
        {"R07FF", false},  // another register's answer
        {"R06", false},    // too short
        {"S8863", false},  // a tone's echo
        {"D0FA0", false},  // a reading
        {"Z0001", false},  // a probe fault
        {"R06FF", true},
    };
    for (const Case& c : cases) {
        SimRig rig;
        rig.Attach();
        rig.instrument->SetGarbage(c.garbage);
        rig.instrument->InjectFault(SimFault::kGarbage, 3, "R");
        EXPECT_EQ(rig.link.ReadRegister(0x06), c.ok ? "FF" : "") << c.garbage;
        EXPECT_EQ(rig.Log().size(), c.ok ? 1u : 3u) << c.garbage;
    }
}

TEST(DeviceLink, CounterIsNeverWrittenFromAGarbledRead) {
    SimRig rig;
    rig.Attach();
    rig.instrument->SetMeasurementCounter(0x0001FF);
    rig.instrument->SetGarbage("S8863");
    rig.instrument->InjectFault(SimFault::kGarbage, 3, "R07");
    EXPECT_EQ(rig.link.IncrementMeasurementCounter(), 0u);
    for (const std::string& command : rig.Log()) EXPECT_NE(command[0], 'W') << command;
    EXPECT_EQ(rig.instrument->MeasurementCounter(), 0x0001FFu);
}

TEST(DeviceLink, RegistersReadAndWrite) {
    SimRig rig;
    rig.Attach();
    EXPECT_TRUE(rig.link.WriteRegister(0x0D, 0x2A));
    EXPECT_EQ(rig.link.ReadRegister(0x0D), "2A");
    EXPECT_EQ(rig.Log(), (Strings{"W0D2A", "R0D00"}));
}

TEST(DeviceLink, PlayToneSendsTheTableCommands) {
    struct Case {
        int kind;
        Strings sent;
    };
    const Case cases[] = {
        {6, {"S6864", "S4F62"}},
        {2, {"S885E", "S8862"}},
        {1, {"S8863"}},
        {13, {"SC040"}},
        {0, {}},
        {14, {}},
    };
    for (const Case& c : cases) {
        SimRig rig;
        rig.Attach();
        rig.instrument->InjectFault(SimFault::kDrop, 6);  // the reply is not examined
        // Numbers outside the tone table, as a damaged caller could pass, send nothing.
        EXPECT_TRUE(rig.link.PlayTone(static_cast<ToneKind>(c.kind)));
        Strings distinct;
        for (const std::string& s : rig.Log()) {
            if (distinct.empty() || distinct.back() != s) distinct.push_back(s);
        }
        EXPECT_EQ(distinct, c.sent) << c.kind;
    }
}

TEST(DeviceLink, ReportWhileIdleReplacesLastReplyUntilTheNextExchange) {
    SimRig rig;
    rig.Attach();
    rig.link.SendCommand("L0000");
    const uint8_t stray[] = {'Q', '1', '2', '3', '4', 0, 0, 0};
    rig.link.OnInputReport(stray, sizeof stray);
    EXPECT_EQ(rig.link.LastReply(), "Q1234");
    rig.instrument->InjectFault(SimFault::kDrop, 3);
    rig.link.SendCommand("H0000");
    EXPECT_EQ(rig.link.LastReply(), "");
}

// A user action during the wait asks for another exchange: it starts after the waiting one
// ended, and each caller sees its own reply.
TEST(DeviceLink, NestedExchangeQueuesBehindTheWaitingOne) {
    SimRig rig;
    rig.Attach();
    rig.instrument->SetLatencyMs(20);
    std::string nestedReply;
    bool nestedOk = false;
    rig.pump.PostAt(rig.clock.NowMs() + 5, [&] {
        nestedOk = rig.link.SendCommand("K0002");
        nestedReply = rig.link.LastReply();
    });
    EXPECT_TRUE(rig.link.SendCommand("H0000"));
    EXPECT_EQ(rig.link.LastReply(), "H0000");
    EXPECT_TRUE(nestedOk);
    EXPECT_EQ(nestedReply, "K0002");
    EXPECT_EQ(rig.Log(), (Strings{"H0000", "K0002"}));
}

TEST(DeviceLink, NestedExchangeWaitsThroughTheOtherOnesRetries) {
    SimRig rig;
    rig.Attach();
    rig.instrument->SetLatencyMs(10);
    rig.instrument->InjectFault(SimFault::kDrop, 1, "D");
    rig.instrument->InjectFault(SimFault::kRefuse, 1, "D");
    rig.instrument->SetSubject(VirtualSubject::Uniform(50.0));  // 1000 counts
    rig.instrument->TouchPoint(1);
    rig.instrument->Answer("K0001", rig.clock.NowMs());
    unsigned nestedReading = 99;
    std::string nestedRegister;
    rig.pump.PostAt(rig.clock.NowMs() + 3, [&] { nestedRegister = rig.link.ReadRegister(0x0B); });
    rig.pump.PostAt(rig.clock.NowMs() + 4, [&] { nestedReading = rig.link.ReadCurrent(); });
    EXPECT_EQ(rig.link.ReadCurrent(), 1000u);
    EXPECT_EQ(nestedRegister, "0F");
    EXPECT_EQ(nestedReading, 1000u);
    EXPECT_EQ(rig.Log(), (Strings{"D0000", "D0000", "D0000", "R0B00", "D0000"}));
}

TEST(DeviceLink, UnplugDuringTheWaitEndsTheExchange) {
    SimRig rig;
    InstrumentConnection& connection = rig.connection;
    connection.Install();
    ASSERT_TRUE(connection.Online());
    rig.instrument->ClearLog();
    rig.instrument->InjectFault(SimFault::kDrop, 3);
    rig.platform.UnplugAt(rig.slot, rig.clock.NowMs() + 40);
    const uint32_t start = rig.clock.NowMs();
    EXPECT_FALSE(rig.link.SendCommand("D0000"));
    EXPECT_EQ(rig.Log().size(), 1u);
    EXPECT_EQ(rig.clock.NowMs() - start, 100u);
    EXPECT_FALSE(connection.Online());
    EXPECT_FALSE(rig.link.HasInstrument());
    EXPECT_FALSE(rig.link.SendCommand("D0000"));
    EXPECT_EQ(rig.Log().size(), 1u);
}

}  // namespace
}  // namespace olva
