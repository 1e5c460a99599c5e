#include "device/hid/reportdescriptor.h"

#include <map>
#include <vector>

namespace olva {

std::optional<size_t> OutputReportLengthFromDescriptor(const uint8_t* descriptor, size_t length) {
    struct Globals {
        uint32_t reportSize = 0;
        uint32_t reportCount = 0;
        uint32_t reportId = 0;
    };
    Globals globals;
    std::vector<Globals> stack;
    std::map<uint32_t, uint64_t> outputBits;  // per report ID

    size_t i = 0;
    while (i < length) {
        const uint8_t prefix = descriptor[i];
        if (prefix == 0xFE) {  // long item: data size in the next byte, long tag after it
            if (i + 2 >= length) return std::nullopt;
            i += 3 + descriptor[i + 1];
            continue;
        }
        static constexpr size_t kSizes[4] = {0, 1, 2, 4};
        const size_t size = kSizes[prefix & 0x03];
        if (i + 1 + size > length) return std::nullopt;
        uint32_t data = 0;
        for (size_t b = 0; b < size; ++b) data |= uint32_t{descriptor[i + 1 + b]} << (8 * b);
        const uint8_t type = (prefix >> 2) & 0x03;
        const uint8_t tag = prefix >> 4;
        if (type == 1) {  // global
            switch (tag) {
                case 7:
                    globals.reportSize = data;
                    break;
                case 8:
                    globals.reportId = data;
                    break;
                case 9:
                    globals.reportCount = data;
                    break;
                case 10:
                    stack.push_back(globals);
                    break;
                case 11:
                    if (stack.empty()) return std::nullopt;
                    globals = stack.back();
                    stack.pop_back();
                    break;
                default:
                    break;
            }
        } else if (type == 0 && tag == 9) {  // main item Output
            outputBits[globals.reportId] +=
                uint64_t{globals.reportSize} * uint64_t{globals.reportCount};
        }
        i += 1 + size;
    }
    std::optional<size_t> longest;
    for (const auto& [id, bits] : outputBits) {
        if (bits == 0) continue;
        const size_t bytes = static_cast<size_t>((bits + 7) / 8) + 1;
        if (!longest || bytes > *longest) longest = bytes;
    }
    return longest;
}

}  // namespace olva
