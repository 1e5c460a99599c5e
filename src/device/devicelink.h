#pragma once
// DeviceLink: the one command channel to the instrument. Every exchange writes one short
// text command and waits for one short text reply; the rules of that wait (three attempts,
// 100 ms each, "Z0000" refusals, replies handed in by the platform) live here.
//
// Everything runs on the user-interface thread. The waits let pending events run through the
// EventPump, and those events may ask for another exchange (a menu action during a measuring
// run, the device-change handler reading registers). Exchanges are therefore queued: one
// asked for while another waits starts only after that one has ended, and each caller gets
// only its own exchange's reply. A nested caller keeps the waiting exchange going (retries,
// time-outs) until it ends, then runs its own.
//
// A reply slower than the wait is not lost: it arrives later, while the repeated command or
// the next exchange waits. Within one exchange it is the reply to the repeated command (the
// same text). An exchange that ended with attempts still unanswered leaves those replies on
// their way; the next exchange starts only when they have arrived (and are discarded) or
// their time is over, so a late reply is never taken as the reply to another command.

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "device/clock.h"
#include "device/eventpump.h"
#include "device/hidplatform.h"
#include "device/notifier.h"
#include "model/tonekind.h"

namespace olva {

class DeviceLink {
public:
    static constexpr int kAttempts = 3;
    static constexpr uint32_t kReplyWaitMs = 100;
    static constexpr int kBalloonMs = 10000;
    // How long after its last write an ended exchange's unanswered replies are awaited.
    static constexpr uint32_t kLateReplyMs = kAttempts * kReplyWaitMs;

    // The notifier shows the probe-fault balloon; it may be null.
    DeviceLink(Clock& clock, EventPump& pump, Notifier* notifier = nullptr);
    ~DeviceLink();
    DeviceLink(const DeviceLink&) = delete;
    DeviceLink& operator=(const DeviceLink&) = delete;

    // The checked-out instrument becomes the link's; its input reports now reach the reply
    // handler.
    void Attach(std::unique_ptr<HidDevice> device);
    // Flushes the instrument's input queue and gives it up; exchanges fail at once from now
    // on, and one that waits ends before its next attempt. Returns the device (destroying it
    // checks it back in).
    std::unique_ptr<HidDevice> Release();
    bool HasInstrument() const { return device_ != nullptr; }
    HidDevice* Instrument() const { return device_.get(); }

    // One exchange. True when a reply other than "Z0000" came; it is then in LastReply().
    // False after three failed attempts or without an instrument, with LastReply() empty.
    bool SendCommand(std::string_view command);
    const std::string& LastReply() const { return lastReply_; }
    bool ReplyArrived() const { return replyArrived_; }

    // "D0000" and the count 0 ... 4095 in characters 3 ... 5 of the reply (0 without one).
    // A "Z0001" reply raises the probe-fault balloon; the next other reply hides it.
    unsigned ReadCurrent();
    // Characters 4 ... 5 of the reply to "R" rr "00": two hexadecimal digits, or less
    // (empty) when the exchange failed.
    std::string ReadRegister(unsigned reg);
    bool WriteRegister(unsigned reg, unsigned value);
    // The 24-bit counter in registers 06, 07, 08; 0 when any of them gives no number.
    uint32_t ReadMeasurementCounter();
    // Adds one and writes it back to 06, 07, 08 in this order; returns the value now held.
    // When the counter could not be read nothing is written and 0 is returned, so a failed
    // read never overwrites the instrument's count.
    uint32_t IncrementMeasurementCounter();
    // The tone table's commands of the kind, each as its own exchange; a number outside the
    // table sends nothing. Always true.
    bool PlayTone(ToneKind kind);

    bool ProbeFaultShown() const { return probeFaultShown_; }

    // Replies of ended exchanges still on their way (discarded when they come).
    int LateRepliesAwaited() const { return lateAwaited_; }

    // The reply handler: stores one input report's data bytes as the reply.
    void OnInputReport(const uint8_t* data, size_t length);

private:
    enum class State { kQueued, kAwaiting, kPausing, kDone };
    struct Exchange {
        std::string command;
        std::vector<uint8_t> report;
        State state = State::kQueued;
        int attempts = 0;
        int written = 0;   // attempts whose report was written
        int answered = 0;  // reports received while this exchange waited
        uint32_t sinceMs = 0;
        bool gotReply = false;
        std::string reply;
        bool ok = false;
    };

    void Drive();
    void Advance(Exchange& ex);
    void StartAttempt(Exchange& ex);
    void Finish(Exchange& ex, bool ok);
    bool RunExchange(std::string_view command, std::string* reply);

    Clock& clock_;
    EventPump& pump_;
    Notifier* notifier_;
    std::unique_ptr<HidDevice> device_;
    std::deque<Exchange*> queue_;
    std::string lastReply_;
    bool replyArrived_ = false;
    bool probeFaultShown_ = false;
    int lateAwaited_ = 0;
    uint32_t lateSinceMs_ = 0;
};

}  // namespace olva
