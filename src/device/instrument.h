#pragma once
// What identifies the one instrument model this program drives, and the texts that name it.

#include <cstdint>

namespace olva {

// USB identity of the instrument, chosen once. 0x1209 is the pid.codes open vendor ID and
// 0x0001 its test product ID; a maker's own pair replaces these two lines (and the udev
// rule shipped beside the program).
inline constexpr uint16_t kInstrumentVendorId = 0x1209;
inline constexpr uint16_t kInstrumentProductId = 0x0001;

inline constexpr const char* kProductName = "O.L.V.A.";
inline constexpr const char* kMakerLine = "Torvix Meridian Instruments";
inline constexpr const char* kModelText = "OLVA6 Meridian Energy Analyzer";

// Instruments with this hardware version string keep their own full-scale values in
// registers 09 ... 0C and are calibrated through their gain trim.
inline constexpr const char* kOwnFullScaleVersion = "OLVA6-20051706-A02";

// Full scale used when the instrument's registers do not give one.
inline constexpr int kDefaultRegisterFullScale = 4060;

inline constexpr const char* kOfflineMessage = "O.L.V.A.已经脱机！请重新连接装置";

}  // namespace olva
