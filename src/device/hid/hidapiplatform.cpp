#include "device/hid/hidapiplatform.h"

#include <hidapi/hidapi.h>

#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "device/hid/devicemonitor.h"
#include "device/hid/reportdescriptor.h"
#include "device/hid/reportqueue.h"
#include "device/hid/widestring.h"

#ifdef __linux__
#include <fcntl.h>
#include <linux/hidraw.h>
#include <sys/ioctl.h>
#include <unistd.h>
#endif

namespace olva {
namespace {

// Used when the descriptor cannot be read: the usual full-speed report and its ID byte.
constexpr size_t kFallbackReportLength = 65;
constexpr size_t kMaxInputReport = 1024;

size_t OutputLengthOf(const std::string& path, hid_device* dev) {
    (void)dev;
#ifdef __linux__
    // hidraw paths are device nodes; the kernel gives the report descriptor.
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        int size = 0;
        hidraw_report_descriptor desc{};
        if (ioctl(fd, HIDIOCGRDESCSIZE, &size) == 0 && size > 0 &&
            size <= HID_MAX_DESCRIPTOR_SIZE) {
            desc.size = static_cast<uint32_t>(size);
            if (ioctl(fd, HIDIOCGRDESC, &desc) == 0) {
                close(fd);
                return OutputReportLengthFromDescriptor(desc.value, desc.size)
                    .value_or(kFallbackReportLength);
            }
        }
        close(fd);
    }
#endif
#if HID_API_VERSION >= HID_API_MAKE_VERSION(0, 14, 0)
    unsigned char buf[HID_API_MAX_REPORT_DESCRIPTOR_SIZE];
    int n = hid_get_report_descriptor(dev, buf, sizeof buf);
    if (n > 0) {
        return OutputReportLengthFromDescriptor(buf, static_cast<size_t>(n))
            .value_or(kFallbackReportLength);
    }
#endif
    return kFallbackReportLength;
}

std::vector<std::string> PresentPaths() {
    std::vector<std::string> paths;
    hid_device_info* list = hid_enumerate(0, 0);
    for (hid_device_info* d = list; d; d = d->next) paths.emplace_back(d->path);
    hid_free_enumeration(list);
    return paths;
}

class HidapiPlatform;

class HidapiDevice : public HidDevice {
public:
    HidapiDevice(HidapiPlatform& platform, hid_device* dev, std::string path,
                 HidDeviceAttributes ids, uint64_t token);
    ~HidapiDevice() override;

    size_t OutputReportLength() const override { return outputLength_; }
    bool Write(const std::vector<uint8_t>& report) override {
        if (failed_) return false;
        return hid_write(dev_, report.data(), report.size()) >= 0;
    }
    void Flush() override;
    std::string IndexedString(int index) override {
        wchar_t buf[256] = {};
        if (hid_get_indexed_string(dev_, index, buf, 255) == 0 && buf[0]) return WideToUtf8(buf);
        // hidraw cannot read strings by index; the instrument's string 3 is its USB serial
        // number string, which hidraw does give.
        buf[0] = 0;
        if (index == 3 && hid_get_serial_number_string(dev_, buf, 255) == 0) {
            return WideToUtf8(buf);
        }
        return {};
    }
    bool IsPlugged() const override;
    HidDeviceAttributes Attributes() const override { return ids_; }
    void SetInputReportHandler(InputReportHandler handler) override {
        handler_ = std::move(handler);
    }
    void Deliver(const std::vector<uint8_t>& data) {
        if (handler_) handler_(data.data(), data.size());
    }

private:
    void ReadLoop();

    HidapiPlatform& platform_;
    hid_device* dev_;
    std::string path_;
    HidDeviceAttributes ids_;
    uint64_t token_;
    size_t outputLength_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> failed_{false};
    InputReportHandler handler_;
    std::thread reader_;
};

class HidapiPlatform : public SystemHidPlatform {
public:
    HidapiPlatform() {
        monitor_ = std::make_unique<DeviceMonitor>([this] { NoteChange(); }, PresentPaths);
    }
    ~HidapiPlatform() override {
        monitor_.reset();
        hid_exit();
    }

    void SetWakeCallback(std::function<void()> wake) override {
        std::lock_guard<std::mutex> lock(wakeMutex_);
        wake_ = std::move(wake);
    }

    std::unique_ptr<HidDevice> CheckOut(uint16_t vendorId, uint16_t productId) override {
        return OpenFirst([&](const hid_device_info& d) {
            return d.vendor_id == vendorId && d.product_id == productId;
        });
    }
    std::unique_ptr<HidDevice> CheckOutFirst(const AttributePredicate& predicate) override {
        return OpenFirst([&](const hid_device_info& d) {
            return predicate(HidDeviceAttributes{d.vendor_id, d.product_id});
        });
    }
    void SetDeviceChangeHandler(DeviceChangeHandler handler) override {
        changeHandler_ = std::move(handler);
    }
    bool Poll() override {
        bool delivered = false;
        if (changed_.exchange(false) && changeHandler_) {
            delivered = true;
            DeviceChangeHandler handler = changeHandler_;
            handler();
        }
        while (std::optional<QueuedReport> report = queue_.TryPop()) {
            auto it = open_.find(report->device);
            if (it != open_.end()) it->second->Deliver(report->data);
            delivered = true;
        }
        return delivered;
    }

    // From reader and monitor threads.
    void Queue(uint64_t token, std::vector<uint8_t> data) {
        queue_.Push(QueuedReport{token, std::move(data)});
        Wake();
    }
    void NoteChange() {
        changed_ = true;
        Wake();
    }
    void Forget(uint64_t token) {
        open_.erase(token);
        queue_.Remove(token);
    }
    void Drop(uint64_t token) { queue_.Remove(token); }

private:
    template <typename Match>
    std::unique_ptr<HidDevice> OpenFirst(Match match) {
        hid_device_info* list = hid_enumerate(0, 0);
        std::unique_ptr<HidapiDevice> device;
        for (hid_device_info* d = list; d && !device; d = d->next) {
            if (!match(*d) || IsOpen(d->path)) continue;
            if (hid_device* dev = hid_open_path(d->path)) {
                const uint64_t token = nextToken_++;
                device = std::make_unique<HidapiDevice>(
                    *this, dev, d->path, HidDeviceAttributes{d->vendor_id, d->product_id}, token);
                open_[token] = device.get();
                paths_[token] = d->path;
            }
        }
        hid_free_enumeration(list);
        return device;
    }
    bool IsOpen(const char* path) const {
        for (const auto& [token, p] : paths_) {
            if (p == path && open_.count(token)) return true;
        }
        return false;
    }
    void Wake() {
        std::lock_guard<std::mutex> lock(wakeMutex_);
        if (wake_) wake_();
    }

    std::unique_ptr<DeviceMonitor> monitor_;
    ReportQueue queue_;
    std::atomic<bool> changed_{false};
    std::mutex wakeMutex_;
    std::function<void()> wake_;
    DeviceChangeHandler changeHandler_;
    std::map<uint64_t, HidapiDevice*> open_;
    std::map<uint64_t, std::string> paths_;
    uint64_t nextToken_ = 1;
};

HidapiDevice::HidapiDevice(HidapiPlatform& platform, hid_device* dev, std::string path,
                           HidDeviceAttributes ids, uint64_t token)
    : platform_(platform),
      dev_(dev),
      path_(std::move(path)),
      ids_(ids),
      token_(token),
      outputLength_(OutputLengthOf(path_, dev)) {
    reader_ = std::thread([this] { ReadLoop(); });
}

HidapiDevice::~HidapiDevice() {
    stop_ = true;
    if (reader_.joinable()) reader_.join();
    hid_close(dev_);
    platform_.Forget(token_);
}

void HidapiDevice::ReadLoop() {
    std::vector<uint8_t> buf(kMaxInputReport);
    while (!stop_) {
        int n = hid_read_timeout(dev_, buf.data(), buf.size(), 50);
        if (n > 0) {
            platform_.Queue(token_, std::vector<uint8_t>(buf.begin(), buf.begin() + n));
        } else if (n < 0) {
            // The device went away (or broke): let the device-change handler look.
            failed_ = true;
            platform_.NoteChange();
            return;
        }
    }
}

void HidapiDevice::Flush() { platform_.Drop(token_); }

bool HidapiDevice::IsPlugged() const {
    if (failed_) return false;
    for (const std::string& p : PresentPaths()) {
        if (p == path_) return true;
    }
    return false;
}

}  // namespace

std::unique_ptr<SystemHidPlatform> CreateSystemHidPlatform() {
    if (hid_init() != 0) return nullptr;
    return std::make_unique<HidapiPlatform>();
}

}  // namespace olva
