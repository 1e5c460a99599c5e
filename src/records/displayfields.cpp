#include "records/displayfields.h"

#include <cmath>
#include <cstdio>

#include "model/datetime.h"

namespace olva::records {

DateTimeFormat DateTimeFormat::Iso() {
    return {[](double v) { return FormatIsoDate(DecodeDateTime(v)); },
            [](double v) {
                CalendarDateTime t = DecodeDateTime(v);
                char buf[16];
                std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", t.hour, t.minute, t.second);
                return std::string(buf);
            }};
}

std::string FormatPointValue(double value) {
    double tenths = std::round(value * 10.0);
    if (tenths == 0) return "";
    char buf[64];
    if (std::fmod(tenths, 10.0) == 0) {
        std::snprintf(buf, sizeof buf, "%.0f", tenths / 10.0);
        return buf;
    }
    std::snprintf(buf, sizeof buf, "%.1f", tenths / 10.0);
    std::string s = buf;
    if (s.rfind("0.", 0) == 0) s.erase(0, 1);
    if (s.rfind("-0.", 0) == 0) s.erase(1, 1);
    return s;
}

std::string StoredStatusText(const std::string& custNo, const std::string& name, double meDate,
                             const DateTimeFormat& format) {
    auto trimmed = [](const std::string& text) {
        const auto first = text.find_first_not_of(' ');
        if (first == std::string::npos) return std::string();
        return text.substr(first, text.find_last_not_of(' ') - first + 1);
    };
    std::string text = "已储存至";
    for (const std::string& part : {trimmed(custNo), trimmed(name)}) {
        if (!part.empty()) text += " " + part;
    }
    if (meDate != 0) {
        const CalendarDateTime t = DecodeDateTime(meDate);
        char time[8];
        std::snprintf(time, sizeof time, "%02d:%02d", t.hour % 100, t.minute % 100);
        text += " " + format.shortDate(meDate) + " " + time;
    }
    return text;
}

}  // namespace olva::records
