#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "device/hid/devicemonitor.h"
#include "device/hid/reportdescriptor.h"
#include "device/hid/reportqueue.h"
#include "device/hid/widestring.h"

namespace olva {
namespace {

TEST(ReportDescriptor, OutputLengthIncludesTheReportIdByte) {
    struct Case {
        const char* name;
        std::vector<uint8_t> descriptor;
        std::optional<size_t> length;
    };
    const Case cases[] = {
        {"vendor page, 8 bytes in, 8 bytes out",
         {0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x15, 0x00, 0x26, 0xFF, 0x00, 0x75, 0x08,
          0x95, 0x08, 0x09, 0x01, 0x81, 0x02, 0x95, 0x08, 0x09, 0x01, 0x91, 0x02, 0xC0},
         9},
        {"64-byte output",
         {0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x75, 0x08, 0x96, 0x40, 0x00, 0x09, 0x01, 0x91,
          0x02, 0xC0},
         65},
        {"numbered reports: the longest",
         {0x85, 0x01, 0x75, 0x08, 0x95, 0x04, 0x91, 0x02, 0x85, 0x02, 0x95, 0x10, 0x91, 0x02},
         17},
        {"bits rounded up", {0x75, 0x01, 0x95, 0x05, 0x91, 0x02}, 2},
        {"push and pop", {0x75, 0x08, 0x95, 0x02, 0xA4, 0x95, 0x20, 0xB4, 0x91, 0x02}, 3},
        {"input only", {0x75, 0x08, 0x95, 0x08, 0x81, 0x02}, std::nullopt},
        {"truncated item", {0x75, 0x08, 0x96, 0x40}, std::nullopt},
        {"pop without push", {0xB4}, std::nullopt},
        {"long item skipped",
         {0xFE, 0x02, 0x10, 0xAA, 0xBB, 0x75, 0x08, 0x95, 0x03, 0x91, 0x02},
         4},
        {"empty", {}, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OutputReportLengthFromDescriptor(c.descriptor.data(), c.descriptor.size()),
                  c.length)
            << c.name;
    }
}

TEST(ReportQueue, HandsReportsOverBetweenThreadsInOrder) {
    ReportQueue queue;
    constexpr int kReports = 10000;
    std::thread reader([&] {
        for (int i = 0; i < kReports; ++i) {
            queue.Push(QueuedReport{1 + static_cast<uint64_t>(i % 2),
                                    {static_cast<uint8_t>(i), static_cast<uint8_t>(i >> 8)}});
        }
    });
    int received = 0;
    while (received < kReports) {
        if (std::optional<QueuedReport> r = queue.TryPop()) {
            EXPECT_EQ(r->data[0] | (r->data[1] << 8), received & 0xFFFF);
            ++received;
        }
    }
    reader.join();
    EXPECT_FALSE(queue.TryPop());
}

TEST(ReportQueue, RemoveDropsOneDevicesReports) {
    ReportQueue queue;
    queue.Push(QueuedReport{1, {1}});
    queue.Push(QueuedReport{2, {2}});
    queue.Push(QueuedReport{1, {3}});
    queue.Remove(1);
    ASSERT_EQ(queue.Size(), 1u);
    EXPECT_EQ(queue.TryPop()->device, 2u);
}

TEST(DeviceMonitor, PollingFallbackNoticesADeviceComingAndGoing) {
    std::mutex mutex;
    std::condition_variable cv;
    std::vector<std::string> present = {"/dev/hidraw0"};
    int changes = 0;
    auto enumerate = [&] {
        std::lock_guard<std::mutex> lock(mutex);
        return present;
    };
    auto onChange = [&] {
        std::lock_guard<std::mutex> lock(mutex);
        ++changes;
        cv.notify_all();
    };
    DeviceMonitor monitor(onChange, enumerate, /*tryUdev=*/false, std::chrono::milliseconds(5));
    EXPECT_FALSE(monitor.UsingUdev());
    auto waitFor = [&](int n) {
        std::unique_lock<std::mutex> lock(mutex);
        return cv.wait_for(lock, std::chrono::seconds(5), [&] { return changes >= n; });
    };
    {
        std::lock_guard<std::mutex> lock(mutex);
        present.push_back("/dev/hidraw1");
    }
    EXPECT_TRUE(waitFor(1));
    {
        std::lock_guard<std::mutex> lock(mutex);
        present = {"/dev/hidraw1"};
    }
    EXPECT_TRUE(waitFor(2));
}

TEST(WideToUtf8, ConvertsDeviceStrings) {
    EXPECT_EQ(WideToUtf8(L"OLVA6-20051706-A02"), "OLVA6-20051706-A02");
    EXPECT_EQ(WideToUtf8(L"经络"), "经络");
    EXPECT_EQ(WideToUtf8(L""), "");
    EXPECT_EQ(WideToUtf8(nullptr), "");
}

}  // namespace
}  // namespace olva
