#include "device/devicelink.h"

#include "device/instrument.h"
#include "device/protocol.h"

namespace olva {

DeviceLink::DeviceLink(Clock& clock, EventPump& pump, Notifier* notifier)
    : clock_(clock), pump_(pump), notifier_(notifier) {}

DeviceLink::~DeviceLink() {
    if (device_) device_->SetInputReportHandler(nullptr);
}

void DeviceLink::Attach(std::unique_ptr<HidDevice> device) {
    if (device_) Release();
    lateAwaited_ = 0;
    device_ = std::move(device);
    if (device_) {
        device_->SetInputReportHandler(
            [this](const uint8_t* data, size_t length) { OnInputReport(data, length); });
    }
}

std::unique_ptr<HidDevice> DeviceLink::Release() {
    lateAwaited_ = 0;
    if (device_) {
        device_->Flush();
        device_->SetInputReportHandler(nullptr);
    }
    return std::move(device_);
}

void DeviceLink::OnInputReport(const uint8_t* data, size_t length) {
    std::string text = TrimReply(data, length);
    // Only the exchange at the head of the queue waits for a reply; a report that comes
    // while none waits simply replaces LastReply until the next exchange clears it, unless
    // it is the late reply of an exchange that has ended.
    Exchange* head = queue_.empty() ? nullptr : queue_.front();
    if (head && head->state == State::kAwaiting) {
        ++head->answered;
        if (!head->gotReply && ReplyFitsCommand(head->command, text)) {
            head->gotReply = true;
            head->reply = text;
        }
    } else if (lateAwaited_ > 0) {
        --lateAwaited_;
        return;
    }
    lastReply_ = std::move(text);
    replyArrived_ = true;
}

bool DeviceLink::SendCommand(std::string_view command) { return RunExchange(command, nullptr); }

bool DeviceLink::RunExchange(std::string_view command, std::string* reply) {
    Exchange ex;
    ex.command = std::string(command);
    queue_.push_back(&ex);
    for (;;) {
        Drive();
        if (ex.state == State::kDone) break;
        pump_.ProcessEvents();
    }
    // Exchanges that ran nested inside this one's wait have replaced LastReply since; the
    // caller sees its own reply.
    lastReply_ = ex.reply;
    replyArrived_ = ex.ok;
    if (reply) *reply = ex.reply;
    return ex.ok;
}

void DeviceLink::Drive() {
    while (!queue_.empty()) {
        Exchange& head = *queue_.front();
        Advance(head);
        if (head.state != State::kDone) return;
        queue_.pop_front();
    }
}

void DeviceLink::Advance(Exchange& ex) {
    switch (ex.state) {
        case State::kQueued:
            // Replies still owed by an ended exchange must not reach this one.
            if (lateAwaited_ > 0 && device_) {
                if (ElapsedMs(lateSinceMs_, clock_.NowMs()) < kLateReplyMs) return;
                lateAwaited_ = 0;
            }
            lastReply_.clear();
            replyArrived_ = false;
            if (!device_) {
                Finish(ex, false);
                return;
            }
            ex.report = BuildReport(ex.command, device_->OutputReportLength());
            StartAttempt(ex);
            return;
        case State::kAwaiting:
            if (ex.gotReply) {
                if (ex.reply == kReplyRefused) {
                    ex.gotReply = false;
                    ex.reply.clear();
                    lastReply_.clear();
                    replyArrived_ = false;
                    StartAttempt(ex);
                } else {
                    Finish(ex, true);
                }
            } else if (ElapsedMs(ex.sinceMs, clock_.NowMs()) >= kReplyWaitMs) {
                StartAttempt(ex);
            }
            return;
        case State::kPausing:
            if (ElapsedMs(ex.sinceMs, clock_.NowMs()) >= kReplyWaitMs) StartAttempt(ex);
            return;
        case State::kDone:
            return;
    }
}

void DeviceLink::StartAttempt(Exchange& ex) {
    // The device-change handler may have released the instrument during the last wait.
    if (ex.attempts >= kAttempts || !device_) {
        Finish(ex, false);
        return;
    }
    ++ex.attempts;
    ex.gotReply = false;
    ex.sinceMs = clock_.NowMs();
    if (device_->Write(ex.report)) {
        ++ex.written;
        ex.state = State::kAwaiting;
    } else {
        // A late report of the failed attempt must not pass for the next reply.
        device_->Flush();
        ex.state = State::kPausing;
    }
}

void DeviceLink::Finish(Exchange& ex, bool ok) {
    if (ex.written > ex.answered && device_) {
        lateAwaited_ += ex.written - ex.answered;
        lateSinceMs_ = ex.sinceMs;
    }
    ex.ok = ok;
    if (!ok) ex.reply.clear();
    ex.state = State::kDone;
    lastReply_ = ex.reply;
    replyArrived_ = ok;
}

unsigned DeviceLink::ReadCurrent() {
    std::string reply;
    RunExchange("D0000", &reply);
    if (reply == kReplyProbeFault) {
        if (notifier_) {
            std::string product = kProductName;
            notifier_->ShowBalloon(BalloonIcon::kError, product + " Information",
                                   product + " 检测棒异常！请检查..", kBalloonMs);
        }
        probeFaultShown_ = true;
    } else if (probeFaultShown_) {
        if (notifier_) notifier_->HideBalloon();
        probeFaultShown_ = false;
    }
    return ReadingFromReply(reply);
}

std::string DeviceLink::ReadRegister(unsigned reg) {
    std::string reply;
    RunExchange(ReadRegisterCommand(reg), &reply);
    return RegisterTextFromReply(reply);
}

bool DeviceLink::WriteRegister(unsigned reg, unsigned value) {
    return SendCommand(WriteRegisterCommand(reg, value));
}

namespace {

// Registers 06, 07, 08 as one number; nothing when any of them is not two hex digits.
std::optional<uint32_t> CounterFromTexts(const std::string& r6, const std::string& r7,
                                         const std::string& r8) {
    if (r6.size() != 2 || r7.size() != 2 || r8.size() != 2) return std::nullopt;
    return ParseHex(r6 + r7 + r8);
}

}  // namespace

uint32_t DeviceLink::ReadMeasurementCounter() {
    std::string r6 = ReadRegister(kRegCounterHigh);
    std::string r7 = ReadRegister(kRegCounterHigh + 1);
    std::string r8 = ReadRegister(kRegCounterHigh + 2);
    return CounterFromTexts(r6, r7, r8).value_or(0);
}

uint32_t DeviceLink::IncrementMeasurementCounter() {
    std::string r6 = ReadRegister(kRegCounterHigh);
    std::string r7 = ReadRegister(kRegCounterHigh + 1);
    std::string r8 = ReadRegister(kRegCounterHigh + 2);
    std::optional<uint32_t> counter = CounterFromTexts(r6, r7, r8);
    if (!counter) return 0;
    // A 24-bit counter: past FFFFFF it starts again at 0 rather than growing a seventh digit.
    uint32_t next = (*counter + 1) & 0xFFFFFF;
    WriteRegister(kRegCounterHigh, next >> 16);
    WriteRegister(kRegCounterHigh + 1, (next >> 8) & 0xFF);
    WriteRegister(kRegCounterHigh + 2, next & 0xFF);
    return next;
}

bool DeviceLink::PlayTone(ToneKind kind) {
    for (std::string_view command : ToneCommands(static_cast<int>(kind))) SendCommand(command);
    return true;
}

}  // namespace olva
