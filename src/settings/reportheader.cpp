#include "settings/reportheader.h"

#include <string_view>

namespace olva {

bool ReportHeaderUnset(const Settings& settings) {
    constexpr std::string_view kUnset = "(请设定)";
    return settings.userLine1 == kDefaultUserLine1 ||
           settings.userLine1.find(kUnset) != std::string::npos ||
           settings.userLine2.find(kUnset) != std::string::npos;
}

}  // namespace olva
