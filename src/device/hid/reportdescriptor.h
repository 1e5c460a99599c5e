#pragma once
// Output report length from a HID report descriptor, for platforms that hand out the
// descriptor rather than the capabilities (hidraw on Linux).

#include <cstddef>
#include <cstdint>
#include <optional>

namespace olva {

// The longest output report the descriptor declares, in bytes, report-ID byte included;
// nothing when it declares no output report or is malformed.
std::optional<size_t> OutputReportLengthFromDescriptor(const uint8_t* descriptor, size_t length);

}  // namespace olva
