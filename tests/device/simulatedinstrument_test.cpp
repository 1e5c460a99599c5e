#include "device/sim/simulatedinstrument.h"

#include <gtest/gtest.h>

#include <cmath>

#include "device/protocol.h"

namespace olva {
namespace {

unsigned Read(SimulatedInstrument& sim, uint32_t nowMs) {
    return ReadingFromReply(sim.Answer("D0000", nowMs));
}

TEST(SimulatedInstrument, AnswersEveryCommandWithFiveCharacters) {
    SimulatedInstrument sim;
    struct Case {
        std::string command;
        std::string reply;
    };
    const Case cases[] = {
        {"X0000", "X0000"}, {"R0000", "R0020"}, {"W0705", "W0705"}, {"R0700", "R0705"},
        {"D0000", "D0000"},  // nothing connected
        {"S6864", "S6864"}, {"R1100", "R1100"}, {"K0009", "Z0000"}, {"x0000", "Z0000"},
        {"D00", "Z0000"},   {"Q0000", "Z0000"}, {"W07a5", "Z0000"}, {"", "Z0000"},
    };
    for (const Case& c : cases) EXPECT_EQ(sim.Answer(c.command, 0), c.reply) << c.command;
}

TEST(SimulatedInstrument, ReadsTheSubjectAtThePotentialOfTheConnectedInput) {
    SimulatedInstrument sim;
    sim.SetSubject(VirtualSubject::Uniform(50.0));
    sim.TouchPoint(4);
    struct Case {
        const char* command;
        unsigned counts;
    };
    const Case cases[] = {
        {"K0001", 1000}, {"H0000", 1200}, {"K0003", 1200}, {"L0000", 1000},
        {"K0000", 0},    {"K0002", 1000}, {"X0000", 0},
    };
    for (const Case& c : cases) {
        sim.Answer(c.command, 0);
        EXPECT_EQ(Read(sim, 0), c.counts) << c.command;
    }
}

TEST(SimulatedInstrument, GainTrimMovesTheReferenceReadingOnlyWithOwnFullScale) {
    struct Case {
        std::string version;
        const char* trim;
        unsigned counts;
    };
    const Case cases[] = {
        {"OLVA6-20051706-A02", "G001D", 4000},  // the tuned trim
        {"OLVA6-20051706-A02", "G0014", 3955},  // 9 steps of 5 below
        {"OLVA6-20040101-A01", "G0014", 4000},
    };
    for (const Case& c : cases) {
        SimulatedInstrument sim(c.version);
        sim.TouchReference();
        sim.Answer("L0000", 0);
        sim.Answer("K0001", 0);
        sim.Answer(c.trim, 0);
        EXPECT_EQ(Read(sim, 0), c.counts) << c.version << " " << c.trim;
    }
    SimulatedInstrument sim;
    sim.Answer("H0000", 0);
    sim.Answer("K0002", 0);
    sim.Answer("G0022", 0);
    EXPECT_EQ(sim.Register(0x0F), 0x22);  // the channel trim of the high potential
    EXPECT_EQ(sim.Register(0x0D), 0x1E);
}

TEST(SimulatedInstrument, FullScaleOfAnInstrumentWithoutRegisters) {
    SimulatedInstrument sim("OLVA6-20040101-A01");
    sim.SetSensorFullScale(3600, 3500);
    sim.TouchReference();
    sim.Answer("K0001", 0);
    EXPECT_EQ(Read(sim, 0), 3600u);
    sim.Answer("H0000", 0);
    EXPECT_EQ(Read(sim, 0), 3500u);
}

// The hands-free operator: touches on "waiting", lifts after "finished", moves on.
TEST(SimulatedInstrument, OperatorTouchesHoldsAndLiftsPointByPoint) {
    SimulatedInstrument sim;
    VirtualSubject subject = VirtualSubject::Uniform(10.0);
    subject.standardMicroAmps[4] = 40.0;  // point 5
    subject.standardMicroAmps[8] = 70.0;  // point 9
    sim.SetSubject(subject);
    VirtualOperator op = VirtualOperator::Points({5, 9});
    op.approachMs = 200;
    op.liftDelayMs = 100;
    sim.SetOperator(op);
    sim.Answer("K0001", 0);

    sim.Answer("F007F", 1000);
    sim.Answer("C0000", 1000);
    EXPECT_EQ(Read(sim, 1199), 0u);
    EXPECT_EQ(Read(sim, 1200), 800u);
    sim.Answer("C007F", 1300);  // measuring
    sim.Answer("F0000", 1300);
    EXPECT_EQ(Read(sim, 3000), 800u);
    sim.Answer("F00FF", 3800);  // finished, green
    sim.Answer("C0000", 3800);
    EXPECT_EQ(Read(sim, 3899), 800u);
    EXPECT_EQ(Read(sim, 3900), 0u);
    EXPECT_EQ(sim.OperatorPoint(), 9);

    sim.Answer("F007F", 4000);
    sim.Answer("C0000", 4000);
    EXPECT_EQ(Read(sim, 4200), 1400u);
    sim.Answer("F0000", 6000);  // finished, red
    sim.Answer("C00FF", 6000);
    EXPECT_EQ(Read(sim, 6100), 0u);
    EXPECT_EQ(sim.OperatorPoint(), 0);
    sim.Answer("F007F", 7000);  // nothing left to touch
    sim.Answer("C0000", 7000);
    EXPECT_EQ(Read(sim, 8000), 0u);
}

TEST(SimulatedInstrument, OperatorLiftedTooEarlyTouchesThePointAgain) {
    SimulatedInstrument sim;
    sim.SetSubject(VirtualSubject::Uniform(30.0));
    VirtualOperator op = VirtualOperator::Points({7, 8});
    op.approachMs = 0;
    op.holdMs = 500;
    sim.SetOperator(op);
    sim.Answer("K0001", 0);
    sim.Answer("F007F", 0);
    sim.Answer("C0000", 0);
    EXPECT_EQ(Read(sim, 10), 600u);
    EXPECT_EQ(Read(sim, 500), 0u);  // lifted before the point finished
    EXPECT_EQ(sim.OperatorPoint(), 7);
    sim.Answer("F0000", 600);  // the program starts the point again: waiting
    sim.Answer("F007F", 600);
    EXPECT_EQ(Read(sim, 601), 600u);
    EXPECT_EQ(sim.OperatorPoint(), 7);
}

TEST(SimulatedInstrument, ReferenceOperatorHoldsTheGrip) {
    SimulatedInstrument sim;
    sim.SetOperator(VirtualOperator::Reference());
    sim.Answer("X0000", 0);
    sim.Answer("N0000", 0);
    sim.Answer("K0001", 0);
    sim.Answer("C0000", 0);
    sim.Answer("F007F", 0);
    EXPECT_EQ(Read(sim, 300), 4000u);  // 200 µA at 20 counts per µA
}

TEST(SimulatedInstrument, SweepPeaksAtTheAcupoint) {
    SimulatedInstrument sim;
    AcupointGradient gradient;
    gradient.peakMicroAmps = 60.0;
    gradient.backgroundMicroAmps = 15.0;
    sim.SetGradient(gradient);
    VirtualOperator op = VirtualOperator::Sweep(20.0, -20.0, 4000);
    op.approachMs = 0;
    sim.SetOperator(op);
    sim.Answer("K0001", 0);
    sim.Answer("F007F", 0);
    sim.Answer("C0000", 0);
    unsigned best = 0;
    uint32_t bestAt = 0;
    for (uint32_t t = 1; t < 4000; t += 10) {
        unsigned r = Read(sim, t);
        if (r > best) {
            best = r;
            bestAt = t;
        }
    }
    EXPECT_EQ(best, 1200u);  // 60 µA
    EXPECT_NEAR(bestAt, 2000.0, 20.0);
    EXPECT_NEAR(Read(sim, 1), 300.0, 15.0);  // background at 20 mm
    sim.Answer("X0000", 5000);
    EXPECT_EQ(Read(sim, 5001), 0u);
}

TEST(SimulatedInstrument, NoiseIsCentredAndRepeatable) {
    auto sample = [] {
        SimulatedInstrument sim;
        VirtualSubject subject = VirtualSubject::Uniform(50.0);
        subject.noiseMicroAmps = 1.0;
        sim.SetSubject(subject);
        sim.TouchPoint(1);
        sim.Answer("K0001", 0);
        std::vector<double> readings;
        for (int i = 0; i < 2000; ++i) readings.push_back(Read(sim, 0));
        return readings;
    };
    std::vector<double> a = sample();
    EXPECT_EQ(a, sample());
    double sum = 0, squares = 0;
    for (double r : a) {
        sum += r;
        squares += r * r;
    }
    const double mean = sum / a.size();
    const double sd = std::sqrt(squares / a.size() - mean * mean);
    EXPECT_NEAR(mean, 1000.0, 2.0);
    EXPECT_NEAR(sd, 20.0, 2.0);
}

// An instrument that needs calibrating: the reference reads its own counts, and with its own
// full scale each step of trim away from the tuned one moves the reading by the slope.
TEST(SimulatedInstrument, ReferenceCountsAndTunedTrims) {
    struct Case {
        std::string version;
        const char* potential;
        const char* trim;
        unsigned counts;
    };
    const Case cases[] = {
        {"OLVA6-20051706-A02", "L0000", "G0030", 3900},  // tuned: the reference itself
        {"OLVA6-20051706-A02", "L0000", "G0014", 3760},  // 28 steps of 5 below
        {"OLVA6-20051706-A02", "H0000", "G0032", 3700},
        {"OLVA6-20051706-A02", "H0000", "G0028", 3665},  // 10 steps of 3.5 below
        {"OLVA6-20040101-A01", "L0000", "G0014", 3900},  // no trim without own full scale
        {"OLVA6-20040101-A01", "H0000", "G0014", 3700},
    };
    for (const Case& c : cases) {
        SimulatedInstrument sim(c.version);
        sim.SetReferenceCounts(3900, 3700);
        sim.SetTunedTrims(0x30, 0x32);
        sim.TouchReference();
        sim.Answer(c.potential, 0);
        sim.Answer("K0001", 0);
        sim.Answer(c.trim, 0);
        EXPECT_EQ(Read(sim, 0), c.counts) << c.version << " " << c.potential << " " << c.trim;
    }
}

// The operator of the program serves whichever run starts: the grip for a calibration, the
// points from the first one for a measuring run, the sweep for the locator; again and again.
TEST(SimulatedInstrument, OperatorOfEveryRunTellsTheRunFromItsCommands) {
    SimulatedInstrument sim("OLVA6-20040101-A01");
    sim.SetSubject(VirtualSubject::Uniform(30.0));
    AcupointGradient gradient;
    gradient.backgroundMicroAmps = 15.0;
    sim.SetGradient(gradient);
    VirtualOperator op = VirtualOperator::EveryRun({4, 5});
    op.approachMs = 0;
    op.sweepFromMm = 20.0;
    sim.SetOperator(op);
    auto begin = [&](std::vector<std::string> commands, uint32_t at) {
        for (const std::string& c : commands) sim.Answer(c, at);
    };
    for (int round = 0; round < 2; ++round) {
        const uint32_t t = round * 100000;
        begin({"X0000", "N0000", "K0001", "L0000", "C0000", "F007F"}, t);
        EXPECT_EQ(Read(sim, t + 1), 4000u) << "calibration, round " << round;
        begin({"X0000", "L0000", "I0000", "K0001", "F007F", "C0000"}, t + 10000);
        EXPECT_EQ(Read(sim, t + 10001), 600u) << "measuring, round " << round;
        EXPECT_EQ(sim.OperatorPoint(), 4);
        begin({"F00FF", "C0000"}, t + 13000);  // point finished
        EXPECT_EQ(Read(sim, t + 13200), 0u);
        EXPECT_EQ(sim.OperatorPoint(), 5);
        begin({"X0000", "L0000", "K0001", "F007F", "C0000"}, t + 20000);
        EXPECT_NEAR(Read(sim, t + 20001), 300.0, 15.0) << "locator, round " << round;
        begin({"X0000"}, t + 30000);
        EXPECT_EQ(Read(sim, t + 30001), 0u);
    }
}

// After a calibration error the pass starts again while the probe is still on the grip;
// once it is lifted, the operator presses it again.
TEST(SimulatedInstrument, ReferenceOperatorPressesAgainAfterAnError) {
    SimulatedInstrument sim;
    VirtualOperator op = VirtualOperator::Reference();
    op.approachMs = 50;
    op.liftDelayMs = 100;
    sim.SetOperator(op);
    for (const char* c : {"X0000", "N0000", "K0001", "L0000", "C0000", "F007F"}) sim.Answer(c, 0);
    EXPECT_EQ(Read(sim, 50), 4000u);
    sim.Answer("C00FF", 1000);  // the error lamps
    sim.Answer("F00FF", 1000);
    sim.Answer("L0000", 1010);  // the pass again, before the probe is off
    sim.Answer("C0000", 1010);
    sim.Answer("F007F", 1010);
    EXPECT_EQ(Read(sim, 1100), 0u);
    EXPECT_EQ(Read(sim, 1150), 4000u);
    sim.Answer("X0000", 2000);
    EXPECT_EQ(Read(sim, 3000), 0u);
}

}  // namespace
}  // namespace olva
