#pragma once
// Input reports on their way from a device's reader thread to the user-interface thread.

#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <vector>

namespace olva {

struct QueuedReport {
    uint64_t device = 0;  // token of the open device that read it
    std::vector<uint8_t> data;
};

class ReportQueue {
public:
    void Push(QueuedReport report) {
        std::lock_guard<std::mutex> lock(mutex_);
        reports_.push_back(std::move(report));
    }
    std::optional<QueuedReport> TryPop() {
        std::lock_guard<std::mutex> lock(mutex_);
        if (reports_.empty()) return std::nullopt;
        QueuedReport report = std::move(reports_.front());
        reports_.pop_front();
        return report;
    }
    // Drops the reports of one device (flush, or the device was closed).
    void Remove(uint64_t device) {
        std::lock_guard<std::mutex> lock(mutex_);
        std::erase_if(reports_, [device](const QueuedReport& r) { return r.device == device; });
    }
    size_t Size() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return reports_.size();
    }

private:
    mutable std::mutex mutex_;
    std::deque<QueuedReport> reports_;
};

}  // namespace olva
