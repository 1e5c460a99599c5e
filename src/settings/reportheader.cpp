#include "settings/reportheader.h"

#include <string_view>

namespace olva {

bool ReportHeaderUnset(const ReportHeader& header) {
    constexpr std::string_view kUnset = "(请设定)";
    return header.userLine1 == kDefaultUserLine1 ||
           header.userLine1.find(kUnset) != std::string::npos ||
           header.userLine2.find(kUnset) != std::string::npos;
}

}  // namespace olva
