#pragma once
// A simulated instrument: answers every command the way the real one does, as far as the
// program relies on it, and can misbehave on request.
//
// - Every command gets a five-character reply: "D0000" the present reading ("D0" and three
//   hex digits), "R" rr "00" the register ("R" rr vv), anything else an echo; a command that
//   is not one letter of the vocabulary and four upper-case hex digits gets "Z0000".
// - Registers 00 ... 10: serial number, measurement counter, full-scale values (4000 each),
//   calibration trims (1E, 1D, 1E, 1D).
// - Two hardware kinds: one with its own full scale (hardware version "OLVA6-20051706-A02"),
//   whose "G" trim changes its gain, and any other (its gain is fixed by SetSensorFullScale
//   and "G" changes nothing). An empty version string stands for a faulty USB interface.
// - Readings: the true current of the contact (see virtualsubject.h) times the instrument's
//   gain, plus noise, as a count 0 ... 4095; 0 while no input is connected ("K0000", "X0000").
// - Time: `nowMs` is the simulated clock of the platform; the reply comes latencyMs later.
// - Faults: InjectFault() queues misbehaviour for the next matching commands.
// - The virtual operator (points task) starts again at the first point of its order
//   whenever the instrument goes idle ("X0000"), so it serves every run, not only the first.
//
// The trims: register 0E (standard) and 0D (high) belong to the probe, 10 and 0F to the
// channels; "G00hh" sets the one of the selected potential and input. With its own full
// scale the instrument reads at the reference FullScale + (trim - tuned) x slope, with the
// tuned trims 1D (standard) and 1E (high) and slopes 5 and 3.5 counts per step.
// SetReferenceCounts and SetTunedTrims make an instrument whose reference reads otherwise
// (an instrument that needs calibrating): with its own full scale the reference reads the
// given counts at the tuned trims, and each step of trim away from them moves it by the
// slope; without, the reference reads the given counts whatever the trim.

#include <array>
#include <cstdint>
#include <deque>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "device/sim/virtualsubject.h"

namespace olva {

enum class SimFault {
    kRefuse,      // answer "Z0000" (the command is not taken)
    kProbeFault,  // answer "D0000" with "Z0001"
    kDrop,        // take the command, send no reply
    kLate,        // reply lateByMs after the command (past the 100 ms wait)
    kGarbage,     // take the command, reply with the garbage bytes
    kFailWrite,   // the write of the output report fails
};

class SimulatedInstrument {
public:
    static constexpr size_t kOutputReportLength = 9;  // report ID + 8 bytes
    static constexpr size_t kInputReportLength = 8;   // data bytes, zero-padded

    explicit SimulatedInstrument(std::string hardwareVersion = "OLVA6-20051706-A02");

    // What one written output report leads to.
    struct Response {
        bool writeOk = true;
        bool hasReply = false;
        uint32_t delayMs = 0;
        std::vector<uint8_t> data;  // input report data bytes
    };
    Response Receive(const std::vector<uint8_t>& report, uint32_t nowMs);
    // The text reply to one command, without faults or delay.
    std::string Answer(const std::string& command, uint32_t nowMs);

    const std::string& HardwareVersion() const { return hardwareVersion_; }
    bool OwnFullScale() const;
    size_t OutputReportLength() const { return outputReportLength_; }
    void SetOutputReportLength(size_t length) { outputReportLength_ = length; }

    // Registers.
    uint8_t Register(unsigned reg) const { return registers_.at(reg); }
    void SetRegister(unsigned reg, uint8_t value) { registers_.at(reg) = value; }
    void SetMeasurementCounter(uint32_t value);
    uint32_t MeasurementCounter() const;
    // Counts at 200 µA of an instrument without its own full scale.
    void SetSensorFullScale(int standardCounts, int highCounts);
    // Counts the 200 µA reference (probe or channel 1 held against the grip) reads at the
    // standard and the high potential: at the tuned trims with its own full scale (the
    // full-scale registers when never set), at any trim without.
    void SetReferenceCounts(int standardCounts, int highCounts);
    // The trims at which an instrument with its own full scale reads its reference exactly.
    void SetTunedTrims(uint8_t standard, uint8_t high);

    // The subject, the operator and the contact.
    void SetSubject(const VirtualSubject& subject) { subject_ = subject; }
    const VirtualSubject& Subject() const { return subject_; }
    void SetGradient(const AcupointGradient& gradient) { gradient_ = gradient; }
    void SetOperator(const VirtualOperator& op);
    // The point the program shows (1 ... 24), which an operator who watches the screen
    // touches next in a points run; 0 (and "X0000") leaves the operator to its own order.
    void LeadOperator(int point) { leadPoint_ = point; }
    // Manual contact, for tests that move the probe themselves. The first touch of a point
    // of the operator's unsteadyPoints wavers.
    void TouchPoint(int point);
    void TouchReference();
    void TouchSkin(double distanceMm);
    void Lift();
    bool Touching() const { return contact_ != Contact::kNone; }
    // The point the operator works on next (1 ... 24): the one the program leads it to, or
    // the next of its order; 0 when the order is done.
    int OperatorPoint() const;
    // Counts the instrument reads for a true current now (no noise).
    double CountsPerMicroAmp() const;
    // Readings from a list instead of the contact: each "D0000" answers the next count,
    // starting again at the first when `repeat`, until the list is used up; an empty list
    // ends the script. For tests that need exact sequences of readings.
    void ScriptReadings(std::vector<unsigned> counts, bool repeat = false);
    bool ScriptActive() const { return scriptIndex_ < script_.size(); }

    // Faults and timing.
    void SetLatencyMs(uint32_t ms) { latencyMs_ = ms; }
    uint32_t LatencyMs() const { return latencyMs_; }
    void SetLateByMs(uint32_t ms) { lateByMs_ = ms; }
    void SetGarbage(std::string bytes) { garbage_ = std::move(bytes); }
    // The next `times` commands starting with `onlyFor` (any command when empty; "D" for a
    // probe fault) meet the fault. Queued faults are used in order.
    void InjectFault(SimFault fault, int times = 1, std::string onlyFor = {});
    void ClearFaults() { faults_.clear(); }
    void SetNoiseSeed(uint32_t seed) { random_.seed(seed); }

    // Plugged in (again): the instrument starts idle, as after power-on: standard
    // potential, no input, lamps off. Registers and the operator's place are kept.
    void PowerOn();

    // Every command received, trimmed, in order (also refused ones).
    const std::vector<std::string>& CommandLog() const { return log_; }
    // When each command of the log arrived, in simulated ms.
    const std::vector<uint32_t>& CommandTimesMs() const { return logTimes_; }
    void ClearLog() {
        log_.clear();
        logTimes_.clear();
    }
    const std::vector<uint8_t>& LastReport() const { return lastReport_; }

    // Instrument state, for tests.
    bool HighPotential() const { return high_; }
    int Input() const { return input_; }  // 0 none, 1 probe, 2 ... 5 channel 1 ... 4
    uint8_t RedLamp() const { return lampC_; }
    uint8_t GreenLamp() const { return lampF_; }

private:
    enum class Contact { kNone, kPoint, kReference, kSkin };
    enum class OperatorState { kLifted, kApproaching, kTouching };
    struct PendingFault {
        SimFault fault;
        int times;
        std::string onlyFor;
    };

    std::string Apply(const std::string& command, uint32_t nowMs);
    void UpdateOperator(uint32_t nowMs);
    void OnLamps(uint32_t nowMs);
    void OperatorTouch(uint32_t atMs);
    void OperatorLift(uint32_t nowMs);
    // The task of the operator now: the one set, or for kEveryRun the one of the run the
    // program has started.
    OperatorTask Task() const;
    void OnRunCommand(char letter, unsigned argument);
    double TrueMicroAmps(uint32_t nowMs) const;
    unsigned Reading(uint32_t nowMs);
    unsigned TrimRegister() const;
    bool TakeFault(const std::string& command, SimFault* fault);

    std::string hardwareVersion_;
    size_t outputReportLength_ = kOutputReportLength;
    std::array<uint8_t, 0x11> registers_{};
    int sensorStandard_ = 4000;
    int sensorHigh_ = 4000;
    bool ownReferenceSet_ = false;
    int ownReferenceStandard_ = 4000;
    int ownReferenceHigh_ = 4000;
    uint8_t tunedStandard_;
    uint8_t tunedHigh_;

    bool high_ = false;
    int input_ = 0;
    uint8_t lampA_ = 0, lampB_ = 0, lampC_ = 0, lampF_ = 0, lampI_ = 0, lampN_ = 0;

    VirtualSubject subject_ = VirtualSubject::Plausible();
    AcupointGradient gradient_;
    Contact contact_ = Contact::kNone;
    int contactPoint_ = 1;
    bool wavering_ = false;
    std::array<int, 24> touches_{};
    int leadPoint_ = 0;
    double skinMm_ = 0.0;

    VirtualOperator operator_;
    OperatorTask runTask_ = OperatorTask::kNone;
    OperatorState opState_ = OperatorState::kLifted;
    size_t opIndex_ = 0;
    uint32_t touchAtMs_ = 0;
    bool liftScheduled_ = false;
    uint32_t liftAtMs_ = 0;
    bool finishedSeen_ = false;
    bool wasWaiting_ = false;
    bool wasFinished_ = false;

    std::vector<unsigned> script_;
    size_t scriptIndex_ = 0;
    bool scriptRepeat_ = false;

    uint32_t latencyMs_ = 0;
    uint32_t lateByMs_ = 150;
    std::string garbage_ = std::string("\x07#g\xff?", 5);
    std::deque<PendingFault> faults_;
    std::mt19937 random_{20051706u};

    std::vector<std::string> log_;
    std::vector<uint32_t> logTimes_;
    std::vector<uint8_t> lastReport_;
};

}  // namespace olva
