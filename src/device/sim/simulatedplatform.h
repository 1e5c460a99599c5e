#pragma once
// The HID platform with simulated devices plugged into it. Replies of a simulated instrument
// reach the reply handler from Poll() once the platform's clock has reached their time;
// plugging and unplugging (at once or at a given time) is reported through the
// device-change handler from Poll(), as the real platform does.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "device/clock.h"
#include "device/hidplatform.h"
#include "device/instrument.h"
#include "device/sim/simulatedinstrument.h"

namespace olva {

class SimulatedPlatform : public HidPlatform {
public:
    explicit SimulatedPlatform(Clock& clock);
    ~SimulatedPlatform() override;

    // Plugs a device in now and returns its slot. The default IDs are the instrument's; a
    // device of another maker gets other IDs.
    int Plug(std::shared_ptr<SimulatedInstrument> instrument,
             HidDeviceAttributes ids = {kInstrumentVendorId, kInstrumentProductId});
    void Unplug(int slot);
    void Replug(int slot);
    void UnplugAt(int slot, uint32_t atMs);
    void ReplugAt(int slot, uint32_t atMs);
    bool IsPlugged(int slot) const;
    SimulatedInstrument& Instrument(int slot) const;
    // Makes the check-out by vendor and product ID fail, so only the predicate search finds
    // the device.
    void SetCheckOutByIdFails(bool fails) { checkOutByIdFails_ = fails; }
    size_t OpenDevices() const { return open_.size(); }

    std::unique_ptr<HidDevice> CheckOut(uint16_t vendorId, uint16_t productId) override;
    std::unique_ptr<HidDevice> CheckOutFirst(const AttributePredicate& predicate) override;
    void SetDeviceChangeHandler(DeviceChangeHandler handler) override;
    bool Poll() override;

private:
    class Device;
    friend class Device;
    struct Slot {
        std::shared_ptr<SimulatedInstrument> instrument;
        HidDeviceAttributes ids;
        bool plugged = true;
        uint32_t generation = 0;  // a replugged device is a new device
        bool checkedOut = false;
    };
    struct Scheduled {
        uint32_t atMs;
        int slot;
        bool plug;
    };
    struct PendingReport {
        uint64_t token;
        uint32_t dueMs;
        uint64_t order;
        std::vector<uint8_t> data;
    };

    std::unique_ptr<HidDevice> Open(int slot);
    void SetPlugged(int slot, bool plugged);

    Clock& clock_;
    std::vector<Slot> slots_;
    std::vector<Scheduled> scheduled_;
    std::vector<PendingReport> pending_;
    std::map<uint64_t, Device*> open_;
    DeviceChangeHandler changeHandler_;
    bool changed_ = false;
    bool checkOutByIdFails_ = false;
    uint64_t nextToken_ = 1;
    uint64_t nextOrder_ = 0;
};

}  // namespace olva
