#include "device/sim/simulatedplatform.h"

#include <algorithm>
#include <stdexcept>

namespace olva {

class SimulatedPlatform::Device : public HidDevice {
public:
    Device(SimulatedPlatform& platform, int slot, uint64_t token)
        : platform_(platform),
          slot_(slot),
          token_(token),
          generation_(platform.slots_[static_cast<size_t>(slot)].generation) {
        platform_.open_[token_] = this;
    }
    ~Device() override {
        platform_.open_.erase(token_);
        auto& pending = platform_.pending_;
        pending.erase(std::remove_if(pending.begin(), pending.end(),
                                     [&](const PendingReport& r) { return r.token == token_; }),
                      pending.end());
        Slot& slot = SlotRef();
        if (slot.generation == generation_) slot.checkedOut = false;
    }

    size_t OutputReportLength() const override {
        return SlotRef().instrument->OutputReportLength();
    }
    bool Write(const std::vector<uint8_t>& report) override {
        if (!IsPlugged()) return false;
        const uint32_t now = platform_.clock_.NowMs();
        SimulatedInstrument::Response response = SlotRef().instrument->Receive(report, now);
        if (!response.writeOk) return false;
        if (response.hasReply) {
            platform_.pending_.push_back(PendingReport{
                token_, now + response.delayMs, platform_.nextOrder_++, std::move(response.data)});
        }
        return true;
    }
    void Flush() override {
        // Reports still on their way (not yet due) have not reached the host yet.
        const uint32_t now = platform_.clock_.NowMs();
        auto& pending = platform_.pending_;
        pending.erase(std::remove_if(pending.begin(), pending.end(),
                                     [&](const PendingReport& r) {
                                         return r.token == token_ && ReachedMs(r.dueMs, now);
                                     }),
                      pending.end());
    }
    std::string IndexedString(int index) override {
        if (index != 3 || !IsPlugged()) return {};
        return SlotRef().instrument->HardwareVersion();
    }
    bool IsPlugged() const override {
        const Slot& slot = SlotRef();
        return slot.plugged && slot.generation == generation_;
    }
    HidDeviceAttributes Attributes() const override { return SlotRef().ids; }
    void SetInputReportHandler(InputReportHandler handler) override {
        handler_ = std::move(handler);
    }
    void Deliver(const std::vector<uint8_t>& data) {
        if (handler_ && IsPlugged()) handler_(data.data(), data.size());
    }

private:
    Slot& SlotRef() const { return platform_.slots_[static_cast<size_t>(slot_)]; }

    SimulatedPlatform& platform_;
    int slot_;
    uint64_t token_;
    uint32_t generation_;
    InputReportHandler handler_;
};

SimulatedPlatform::SimulatedPlatform(Clock& clock) : clock_(clock) {}

SimulatedPlatform::~SimulatedPlatform() {
    // Devices still checked out must not outlive their platform.
    if (!open_.empty()) std::terminate();
}

int SimulatedPlatform::Plug(std::shared_ptr<SimulatedInstrument> instrument,
                            HidDeviceAttributes ids) {
    Slot slot;
    slot.instrument = std::move(instrument);
    slot.ids = ids;
    slots_.push_back(std::move(slot));
    changed_ = true;
    return static_cast<int>(slots_.size()) - 1;
}

void SimulatedPlatform::SetPlugged(int slot, bool plugged) {
    Slot& s = slots_.at(static_cast<size_t>(slot));
    if (s.plugged == plugged) return;
    s.plugged = plugged;
    if (plugged) {
        ++s.generation;
        s.checkedOut = false;
        s.instrument->PowerOn();
    }
    changed_ = true;
}

void SimulatedPlatform::Unplug(int slot) { SetPlugged(slot, false); }
void SimulatedPlatform::Replug(int slot) { SetPlugged(slot, true); }

void SimulatedPlatform::UnplugAt(int slot, uint32_t atMs) {
    scheduled_.push_back(Scheduled{atMs, slot, false});
}

void SimulatedPlatform::ReplugAt(int slot, uint32_t atMs) {
    scheduled_.push_back(Scheduled{atMs, slot, true});
}

bool SimulatedPlatform::IsPlugged(int slot) const {
    return slots_.at(static_cast<size_t>(slot)).plugged;
}

SimulatedInstrument& SimulatedPlatform::Instrument(int slot) const {
    return *slots_.at(static_cast<size_t>(slot)).instrument;
}

std::unique_ptr<HidDevice> SimulatedPlatform::Open(int slot) {
    slots_[static_cast<size_t>(slot)].checkedOut = true;
    return std::make_unique<Device>(*this, slot, nextToken_++);
}

std::unique_ptr<HidDevice> SimulatedPlatform::CheckOut(uint16_t vendorId, uint16_t productId) {
    if (checkOutByIdFails_) return nullptr;
    return CheckOutFirst([&](const HidDeviceAttributes& a) {
        return a.vendorId == vendorId && a.productId == productId;
    });
}

std::unique_ptr<HidDevice> SimulatedPlatform::CheckOutFirst(const AttributePredicate& predicate) {
    for (size_t i = 0; i < slots_.size(); ++i) {
        const Slot& s = slots_[i];
        if (s.plugged && !s.checkedOut && predicate(s.ids)) return Open(static_cast<int>(i));
    }
    return nullptr;
}

void SimulatedPlatform::SetDeviceChangeHandler(DeviceChangeHandler handler) {
    changeHandler_ = std::move(handler);
}

bool SimulatedPlatform::Poll() {
    const uint32_t now = clock_.NowMs();
    bool delivered = false;
    for (size_t i = 0; i < scheduled_.size();) {
        if (ReachedMs(scheduled_[i].atMs, now)) {
            Scheduled s = scheduled_[i];
            scheduled_.erase(scheduled_.begin() + static_cast<std::ptrdiff_t>(i));
            SetPlugged(s.slot, s.plug);
        } else {
            ++i;
        }
    }
    // The handler may let events run and so come back here; take the flag first.
    if (changed_ && changeHandler_) {
        changed_ = false;
        delivered = true;
        DeviceChangeHandler handler = changeHandler_;
        handler();
    }
    // One due report at a time, earliest first: a handler may come back here too.
    for (;;) {
        auto due = pending_.end();
        for (auto it = pending_.begin(); it != pending_.end(); ++it) {
            if (!ReachedMs(it->dueMs, now)) continue;
            if (due == pending_.end() || ElapsedMs(it->dueMs, now) > ElapsedMs(due->dueMs, now) ||
                (it->dueMs == due->dueMs && it->order < due->order)) {
                due = it;
            }
        }
        if (due == pending_.end()) break;
        PendingReport report = std::move(*due);
        pending_.erase(due);
        auto device = open_.find(report.token);
        if (device != open_.end()) device->second->Deliver(report.data);
        delivered = true;
    }
    return delivered;
}

}  // namespace olva
