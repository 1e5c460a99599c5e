#pragma once
// The HID platform as the instrument link needs it: a controller that checks devices out
// and reports plug events, and the device objects it hands out. Implemented by the hidapi
// transport and by the simulated instrument; nothing above this line knows which.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace olva {

struct HidDeviceAttributes {
    uint16_t vendorId = 0;
    uint16_t productId = 0;
};

// One checked-out device. Destroying the object checks it back in.
class HidDevice {
public:
    // Data bytes of one input report, the report-ID byte excluded.
    using InputReportHandler = std::function<void(const uint8_t* data, size_t length)>;

    virtual ~HidDevice() = default;

    // Output report length in bytes, report-ID byte included.
    virtual size_t OutputReportLength() const = 0;
    // Writes one whole output report (byte 0 is the report ID). False when it failed.
    virtual bool Write(const std::vector<uint8_t>& report) = 0;
    // Drops every input report received but not yet delivered.
    virtual void Flush() = 0;
    // Indexed USB string of the device as UTF-8; empty when it has none.
    virtual std::string IndexedString(int index) = 0;
    virtual bool IsPlugged() const = 0;
    virtual HidDeviceAttributes Attributes() const = 0;
    // The handler runs on the user-interface thread, from inside HidPlatform::Poll().
    virtual void SetInputReportHandler(InputReportHandler handler) = 0;
};

class HidPlatform {
public:
    using DeviceChangeHandler = std::function<void()>;
    using AttributePredicate = std::function<bool(const HidDeviceAttributes&)>;

    virtual ~HidPlatform() = default;

    // The first plugged, not yet checked-out device with these IDs, or null.
    virtual std::unique_ptr<HidDevice> CheckOut(uint16_t vendorId, uint16_t productId) = 0;
    // The first plugged, not yet checked-out device whose attributes satisfy the predicate.
    virtual std::unique_ptr<HidDevice> CheckOutFirst(const AttributePredicate& predicate) = 0;
    // Called from inside Poll() whenever the set of HID devices may have changed.
    virtual void SetDeviceChangeHandler(DeviceChangeHandler handler) = 0;
    // On the user-interface thread: delivers pending device changes and input reports.
    // True when it delivered anything.
    virtual bool Poll() = 0;
};

}  // namespace olva
