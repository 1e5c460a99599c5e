#pragma once
// Watches for HID devices coming and going: a libudev monitor on the hidraw subsystem where
// udev runs, otherwise a look at the list of devices every second. The change callback runs
// on the monitor's own thread; the platform turns it into a device-change notification on
// the user-interface thread.

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace olva {

class DeviceMonitor {
public:
    // Paths of the HID devices present now (for the polling fallback).
    using Enumerator = std::function<std::vector<std::string>()>;

    DeviceMonitor(std::function<void()> onChange, Enumerator enumerator, bool tryUdev = true,
                  std::chrono::milliseconds pollInterval = std::chrono::seconds(1));
    ~DeviceMonitor();
    DeviceMonitor(const DeviceMonitor&) = delete;
    DeviceMonitor& operator=(const DeviceMonitor&) = delete;

    bool UsingUdev() const { return usingUdev_; }

private:
    bool StartUdev();
    void PollLoop(std::vector<std::string> known);

    std::function<void()> onChange_;
    Enumerator enumerator_;
    std::chrono::milliseconds pollInterval_;
    std::atomic<bool> stop_{false};
    bool usingUdev_ = false;
    void* udev_ = nullptr;
    void* monitor_ = nullptr;
    std::thread thread_;
};

}  // namespace olva
