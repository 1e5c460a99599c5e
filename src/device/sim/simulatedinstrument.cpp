#include "device/sim/simulatedinstrument.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string_view>

#include "device/clock.h"
#include "device/instrument.h"
#include "device/protocol.h"

namespace olva {
namespace {

constexpr std::string_view kLetters = "XHLKINABCFDGRWS";
constexpr uint8_t kTunedTrimStandard = 0x1D;
constexpr uint8_t kTunedTrimHigh = 0x1E;
constexpr double kTrimSlopeStandard = 5.0;
constexpr double kTrimSlopeHigh = 3.5;

bool IsUpperHex(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); }

bool WellFormed(const std::string& command) {
    if (command.size() != 5 || kLetters.find(command[0]) == std::string_view::npos) return false;
    return std::all_of(command.begin() + 1, command.end(), IsUpperHex);
}

}  // namespace

SimulatedInstrument::SimulatedInstrument(std::string hardwareVersion)
    : hardwareVersion_(std::move(hardwareVersion)),
      tunedStandard_(kTunedTrimStandard),
      tunedHigh_(kTunedTrimHigh) {
    const uint8_t serial[6] = {0x20, 0x05, 0x17, 0x06, 0x0A, 0x42};
    std::copy(std::begin(serial), std::end(serial), registers_.begin());
    registers_[0x09] = 0x0F;  // 4000 at high potential
    registers_[0x0A] = 0xA0;
    registers_[0x0B] = 0x0F;  // 4000 at standard potential
    registers_[0x0C] = 0xA0;
    registers_[0x0D] = kTunedTrimHigh;
    registers_[0x0E] = kTunedTrimStandard;
    registers_[0x0F] = kTunedTrimHigh;
    registers_[0x10] = kTunedTrimStandard;
}

bool SimulatedInstrument::OwnFullScale() const { return hardwareVersion_ == kOwnFullScaleVersion; }

void SimulatedInstrument::SetMeasurementCounter(uint32_t value) {
    registers_[0x06] = static_cast<uint8_t>(value >> 16);
    registers_[0x07] = static_cast<uint8_t>(value >> 8);
    registers_[0x08] = static_cast<uint8_t>(value);
}

uint32_t SimulatedInstrument::MeasurementCounter() const {
    return (uint32_t{registers_[0x06]} << 16) | (uint32_t{registers_[0x07]} << 8) |
           registers_[0x08];
}

void SimulatedInstrument::SetSensorFullScale(int standardCounts, int highCounts) {
    sensorStandard_ = standardCounts;
    sensorHigh_ = highCounts;
}

void SimulatedInstrument::SetReferenceCounts(int standardCounts, int highCounts) {
    SetSensorFullScale(standardCounts, highCounts);
    ownReferenceSet_ = true;
    ownReferenceStandard_ = standardCounts;
    ownReferenceHigh_ = highCounts;
}

void SimulatedInstrument::SetTunedTrims(uint8_t standard, uint8_t high) {
    tunedStandard_ = standard;
    tunedHigh_ = high;
}

void SimulatedInstrument::InjectFault(SimFault fault, int times, std::string onlyFor) {
    if (times > 0) faults_.push_back(PendingFault{fault, times, std::move(onlyFor)});
}

bool SimulatedInstrument::TakeFault(const std::string& command, SimFault* fault) {
    for (auto it = faults_.begin(); it != faults_.end(); ++it) {
        if (command.rfind(it->onlyFor, 0) != 0) continue;
        if (it->fault == SimFault::kProbeFault && command != "D0000") continue;
        *fault = it->fault;
        if (--it->times == 0) faults_.erase(it);
        return true;
    }
    return false;
}

SimulatedInstrument::Response SimulatedInstrument::Receive(const std::vector<uint8_t>& report,
                                                           uint32_t nowMs) {
    lastReport_ = report;
    std::string command;
    if (report.size() > 1) command = TrimReply(report.data() + 1, report.size() - 1);
    log_.push_back(command);
    logTimes_.push_back(nowMs);

    Response response;
    SimFault fault{};
    const bool faulty = TakeFault(command, &fault);
    if (faulty && fault == SimFault::kFailWrite) {
        response.writeOk = false;
        return response;
    }
    std::string reply;
    if (faulty && fault == SimFault::kRefuse) {
        reply = std::string(kReplyRefused);
    } else {
        reply = Apply(command, nowMs);
        if (faulty && fault == SimFault::kProbeFault) reply = std::string(kReplyProbeFault);
        if (faulty && fault == SimFault::kGarbage) reply = garbage_;
        if (faulty && fault == SimFault::kDrop) return response;
    }
    response.hasReply = true;
    response.delayMs = faulty && fault == SimFault::kLate ? lateByMs_ : latencyMs_;
    response.data.assign(reply.begin(), reply.end());
    if (response.data.size() < kInputReportLength) response.data.resize(kInputReportLength, 0);
    return response;
}

std::string SimulatedInstrument::Answer(const std::string& command, uint32_t nowMs) {
    return Apply(command, nowMs);
}

std::string SimulatedInstrument::Apply(const std::string& command, uint32_t nowMs) {
    UpdateOperator(nowMs);
    if (!WellFormed(command)) return std::string(kReplyRefused);
    const char letter = command[0];
    const unsigned hi = ParseHex(command.substr(1, 2)).value_or(0);
    const unsigned lo = ParseHex(command.substr(3, 2)).value_or(0);
    OnRunCommand(letter, hi * 256 + lo);
    switch (letter) {
        case 'X':
            input_ = 0;
            lampA_ = lampB_ = lampC_ = lampF_ = lampI_ = lampN_ = 0;
            OnLamps(nowMs);
            OperatorLift(nowMs);
            runTask_ = OperatorTask::kNone;
            // Every run starts at the first point of the order again.
            opIndex_ = 0;
            leadPoint_ = 0;
            return command;
        case 'H':
            high_ = true;
            return command;
        case 'L':
            high_ = false;
            return command;
        case 'K':
            if (hi != 0 || lo > 5) return std::string(kReplyRefused);
            input_ = static_cast<int>(lo);
            return command;
        case 'A':
            lampA_ = static_cast<uint8_t>(lo);
            return command;
        case 'B':
            lampB_ = static_cast<uint8_t>(lo);
            return command;
        case 'C':
            lampC_ = static_cast<uint8_t>(lo);
            OnLamps(nowMs);
            return command;
        case 'F':
            lampF_ = static_cast<uint8_t>(lo);
            OnLamps(nowMs);
            return command;
        case 'I':
            lampI_ = static_cast<uint8_t>(lo);
            return command;
        case 'N':
            lampN_ = static_cast<uint8_t>(lo);
            return command;
        case 'D': {
            char digits[4];
            static constexpr char kHex[] = "0123456789ABCDEF";
            unsigned value = Reading(nowMs);
            digits[0] = kHex[(value >> 8) & 0xF];
            digits[1] = kHex[(value >> 4) & 0xF];
            digits[2] = kHex[value & 0xF];
            digits[3] = 0;
            return std::string("D0") + digits;
        }
        case 'G':
            if (OwnFullScale()) registers_[TrimRegister()] = static_cast<uint8_t>(lo);
            return command;
        case 'R':
            return "R" + HexByte(hi) + HexByte(hi < registers_.size() ? registers_[hi] : 0);
        case 'W':
            if (hi < registers_.size()) registers_[hi] = static_cast<uint8_t>(lo);
            return command;
        default:  // 'S': tones
            return command;
    }
}

unsigned SimulatedInstrument::TrimRegister() const {
    const bool channel = input_ >= 2;
    if (high_) return channel ? 0x0F : 0x0D;
    return channel ? 0x10 : 0x0E;
}

double SimulatedInstrument::CountsPerMicroAmp() const {
    double reference;
    if (OwnFullScale()) {
        const unsigned fsReg = high_ ? 0x09 : 0x0B;
        double fullScale = registers_[fsReg] * 256.0 + registers_[fsReg + 1];
        if (ownReferenceSet_) fullScale = high_ ? ownReferenceHigh_ : ownReferenceStandard_;
        const double tuned = high_ ? tunedHigh_ : tunedStandard_;
        const double slope = high_ ? kTrimSlopeHigh : kTrimSlopeStandard;
        reference = fullScale + (registers_[TrimRegister()] - tuned) * slope;
    } else {
        reference = high_ ? sensorHigh_ : sensorStandard_;
    }
    return std::max(reference, 0.0) / 200.0;
}

double SimulatedInstrument::TrueMicroAmps(uint32_t nowMs) const {
    switch (contact_) {
        case Contact::kNone:
            return 0.0;
        case Contact::kPoint: {
            const size_t i = static_cast<size_t>(std::clamp(contactPoint_, 1, 24) - 1);
            return high_ ? subject_.highMicroAmps[i] : subject_.standardMicroAmps[i];
        }
        case Contact::kReference:
            return 200.0;
        case Contact::kSkin:
            break;
    }
    double distance = skinMm_;
    if (Task() == OperatorTask::kSweep && opState_ == OperatorState::kTouching &&
        operator_.sweepMs > 0) {
        const uint32_t phase = ElapsedMs(touchAtMs_, nowMs) % (2 * operator_.sweepMs);
        const double from = operator_.sweepFromMm;
        const double to = operator_.sweepToMm;
        if (phase < operator_.sweepMs) {
            distance = from + (to - from) * phase / operator_.sweepMs;
        } else {
            distance = to + (from - to) * (phase - operator_.sweepMs) / operator_.sweepMs;
        }
    }
    return gradient_.CurrentAt(distance);
}

void SimulatedInstrument::ScriptReadings(std::vector<unsigned> counts, bool repeat) {
    script_ = std::move(counts);
    scriptIndex_ = 0;
    scriptRepeat_ = repeat;
}

unsigned SimulatedInstrument::Reading(uint32_t nowMs) {
    if (scriptIndex_ < script_.size()) {
        const unsigned value = std::min(script_[scriptIndex_], 4095u);
        if (++scriptIndex_ == script_.size() && scriptRepeat_) scriptIndex_ = 0;
        return value;
    }
    if (input_ == 0 || contact_ == Contact::kNone) return 0;
    double microAmps = TrueMicroAmps(nowMs);
    if (contact_ == Contact::kPoint && wavering_) {
        std::uniform_real_distribution<double> pressure(0.6, 1.4);
        microAmps *= pressure(random_);
    }
    if (subject_.noiseMicroAmps > 0) {
        // Box-Muller on the instrument's own generator keeps runs repeatable.
        std::uniform_real_distribution<double> uniform(1e-12, 1.0);
        const double u1 = uniform(random_);
        const double u2 = uniform(random_);
        const double gauss = std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * std::numbers::pi * u2);
        microAmps += gauss * subject_.noiseMicroAmps;
    }
    const double counts = std::round(microAmps * CountsPerMicroAmp());
    return static_cast<unsigned>(std::clamp(counts, 0.0, 4095.0));
}

void SimulatedInstrument::PowerOn() {
    high_ = false;
    input_ = 0;
    lampA_ = lampB_ = lampC_ = lampF_ = lampI_ = lampN_ = 0;
    wasWaiting_ = false;
    wasFinished_ = false;
}

void SimulatedInstrument::TouchPoint(int point) {
    contact_ = Contact::kPoint;
    contactPoint_ = point;
    wavering_ = false;
    if (point < 1 || point > 24) return;
    const int touches = ++touches_[static_cast<size_t>(point - 1)];
    const std::vector<int>& unsteady = operator_.unsteadyPoints;
    wavering_ =
        touches == 1 && std::find(unsteady.begin(), unsteady.end(), point) != unsteady.end();
}

void SimulatedInstrument::TouchReference() { contact_ = Contact::kReference; }

void SimulatedInstrument::TouchSkin(double distanceMm) {
    contact_ = Contact::kSkin;
    skinMm_ = distanceMm;
}

void SimulatedInstrument::Lift() { contact_ = Contact::kNone; }

void SimulatedInstrument::SetOperator(const VirtualOperator& op) {
    operator_ = op;
    touches_.fill(0);
    wavering_ = false;
    opState_ = OperatorState::kLifted;
    opIndex_ = 0;
    liftScheduled_ = false;
    finishedSeen_ = false;
}

OperatorTask SimulatedInstrument::Task() const {
    return operator_.task == OperatorTask::kEveryRun ? runTask_ : operator_.task;
}

// The operator of every run sees which run the program starts from its first commands
// after "X0000": the calibration reference ("N") means the grip, the input indicator ("I")
// a measuring run, and the probe connected without either the locator.
void SimulatedInstrument::OnRunCommand(char letter, unsigned argument) {
    if (operator_.task != OperatorTask::kEveryRun) return;
    if (letter == 'N') {
        runTask_ = OperatorTask::kReference;
    } else if (letter == 'I' && runTask_ != OperatorTask::kPoints &&
               runTask_ != OperatorTask::kReference) {
        runTask_ = OperatorTask::kPoints;
        opIndex_ = 0;
    } else if (letter == 'K' && argument == 1 && runTask_ == OperatorTask::kNone) {
        runTask_ = OperatorTask::kSweep;
    }
}

int SimulatedInstrument::OperatorPoint() const {
    if (Task() != OperatorTask::kPoints) return 0;
    if (leadPoint_ >= 1 && leadPoint_ <= 24) return leadPoint_;
    if (opIndex_ >= operator_.pointOrder.size()) return 0;
    return operator_.pointOrder[opIndex_];
}

void SimulatedInstrument::OperatorTouch(uint32_t atMs) {
    opState_ = OperatorState::kTouching;
    touchAtMs_ = atMs;
    finishedSeen_ = false;
    liftScheduled_ = operator_.holdMs > 0;
    liftAtMs_ = atMs + operator_.holdMs;
    switch (Task()) {
        case OperatorTask::kPoints:
            TouchPoint(OperatorPoint());
            break;
        case OperatorTask::kReference:
            TouchReference();
            break;
        case OperatorTask::kSweep:
            TouchSkin(operator_.sweepFromMm);
            break;
        case OperatorTask::kNone:
        case OperatorTask::kEveryRun:
            break;
    }
}

void SimulatedInstrument::OperatorLift(uint32_t nowMs) {
    if (Task() == OperatorTask::kNone) return;
    if (opState_ == OperatorState::kTouching) {
        Lift();
        if (Task() == OperatorTask::kPoints && finishedSeen_) ++opIndex_;
    }
    opState_ = OperatorState::kLifted;
    liftScheduled_ = false;
    finishedSeen_ = false;
    // A calibration that starts its pass again while the probe was still on the grip
    // (after an error) is waiting by the time the probe is off: press it again.
    if (Task() == OperatorTask::kReference && wasWaiting_) {
        opState_ = OperatorState::kApproaching;
        touchAtMs_ = nowMs + operator_.approachMs;
    }
}

void SimulatedInstrument::UpdateOperator(uint32_t nowMs) {
    if (Task() == OperatorTask::kNone) return;
    if (opState_ == OperatorState::kApproaching && ReachedMs(touchAtMs_, nowMs)) {
        OperatorTouch(touchAtMs_);
    }
    if (opState_ == OperatorState::kTouching && liftScheduled_ && ReachedMs(liftAtMs_, nowMs)) {
        OperatorLift(liftAtMs_);
    }
}

void SimulatedInstrument::OnLamps(uint32_t nowMs) {
    const bool waiting = lampC_ == 0 && lampF_ == 0x7F;
    const bool finished = lampC_ == 0xFF || lampF_ == 0xFF;
    const bool becameWaiting = waiting && !wasWaiting_;
    const bool becameFinished = finished && !wasFinished_;
    wasWaiting_ = waiting;
    wasFinished_ = finished;
    if (Task() == OperatorTask::kNone) return;
    if (becameWaiting && opState_ == OperatorState::kLifted) {
        if (Task() != OperatorTask::kPoints || OperatorPoint() != 0) {
            opState_ = OperatorState::kApproaching;
            touchAtMs_ = nowMs + operator_.approachMs;
        }
    }
    if (becameFinished && opState_ == OperatorState::kTouching && Task() != OperatorTask::kSweep) {
        finishedSeen_ = true;
        if (!liftScheduled_) {
            liftScheduled_ = true;
            liftAtMs_ = nowMs + operator_.liftDelayMs;
        }
    }
}

}  // namespace olva
