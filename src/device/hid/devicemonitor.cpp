#include "device/hid/devicemonitor.h"

#include <algorithm>

#ifdef OLVA_HAVE_LIBUDEV
#include <libudev.h>
#include <poll.h>
#include <unistd.h>
#endif

namespace olva {

DeviceMonitor::DeviceMonitor(std::function<void()> onChange, Enumerator enumerator, bool tryUdev,
                             std::chrono::milliseconds pollInterval)
    : onChange_(std::move(onChange)),
      enumerator_(std::move(enumerator)),
      pollInterval_(pollInterval) {
    if (tryUdev && StartUdev()) return;
    // The devices present now are the baseline: a change from here on is reported.
    std::vector<std::string> known = enumerator_();
    thread_ =
        std::thread([this, known = std::move(known)]() mutable { PollLoop(std::move(known)); });
}

DeviceMonitor::~DeviceMonitor() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
#ifdef OLVA_HAVE_LIBUDEV
    if (monitor_) udev_monitor_unref(static_cast<udev_monitor*>(monitor_));
    if (udev_) udev_unref(static_cast<udev*>(udev_));
#endif
}

bool DeviceMonitor::StartUdev() {
#ifdef OLVA_HAVE_LIBUDEV
    // Without a running udev daemon the monitor would never hear of anything.
    if (access("/run/udev/control", F_OK) != 0) return false;
    udev* u = udev_new();
    if (!u) return false;
    udev_monitor* mon = udev_monitor_new_from_netlink(u, "udev");
    if (!mon || udev_monitor_filter_add_match_subsystem_devtype(mon, "hidraw", nullptr) < 0 ||
        udev_monitor_enable_receiving(mon) < 0) {
        if (mon) udev_monitor_unref(mon);
        udev_unref(u);
        return false;
    }
    udev_ = u;
    monitor_ = mon;
    usingUdev_ = true;
    thread_ = std::thread([this, mon] {
        const int fd = udev_monitor_get_fd(mon);
        while (!stop_) {
            pollfd pfd{fd, POLLIN, 0};
            if (poll(&pfd, 1, 200) <= 0 || !(pfd.revents & POLLIN)) continue;
            bool any = false;
            while (udev_device* dev = udev_monitor_receive_device(mon)) {
                udev_device_unref(dev);
                any = true;
            }
            if (any) onChange_();
        }
    });
    return true;
#else
    return false;
#endif
}

void DeviceMonitor::PollLoop(std::vector<std::string> known) {
    std::sort(known.begin(), known.end());
    auto next = std::chrono::steady_clock::now() + pollInterval_;
    while (!stop_) {
        // Short sleeps keep the destructor quick.
        std::this_thread::sleep_for(
            std::min<std::chrono::milliseconds>(pollInterval_, std::chrono::milliseconds(20)));
        if (std::chrono::steady_clock::now() < next) continue;
        next += pollInterval_;
        std::vector<std::string> now = enumerator_();
        std::sort(now.begin(), now.end());
        if (now != known) {
            known = std::move(now);
            onChange_();
        }
    }
}

}  // namespace olva
