#include "records/displayfields.h"

#include <cmath>
#include <cstdio>

#include "model/datetime.h"

namespace olva::records {
namespace {

std::string Fixed1(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%3.1f", v);
    return buf;
}

}  // namespace

DateTimeFormat DateTimeFormat::Iso() {
    return {[](double v) { return FormatIsoDate(DecodeDateTime(v)); },
            [](double v) {
                CalendarDateTime t = DecodeDateTime(v);
                char buf[16];
                std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", t.hour, t.minute, t.second);
                return std::string(buf);
            }};
}

DisplayHook SubjectDisplayHook(std::function<double()> now, DateTimeFormat format) {
    return [now = std::move(now), format = std::move(format)](const Cursor& c, DisplayFields& f) {
        f["RENO"] = std::to_string(c.RecNo());
        f["Sex_S"] = c.Flag("Sex") ? "男" : "女";
        double birth = c.DateTime("DBirth");
        bool hasBirth = birth > kNoBirthDateLimit;
        f["DBIRTH_C"] = hasBirth ? format.shortDate(birth) : "";
        f["MEAGE"] = hasBirth ? Fixed1((now() - birth) / 365.0) : "";
        double latest = c.DateTime("PREMEA");
        f["PREMEA_C"] = latest > 0 ? format.shortDate(latest) + " " + format.longTime(latest) : "";
    };
}

DisplayHook MeasurementDisplayHook(std::function<double()> subjectBirth, DateTimeFormat format) {
    return [birthOf = std::move(subjectBirth), format = std::move(format)](const Cursor& c,
                                                                          DisplayFields& f) {
        f["STNO"] = std::to_string(c.RecNo());
        double when = c.DateTime("MeDate");
        // A measurement typed in without a date stores 0: it shows no date rather than
        // the base day of the calendar.
        f["MEDATE_C"] = when != 0 ? format.shortDate(when) : "";
        f["MEDATE_T"] = when != 0 ? format.longTime(when) : "";
        f["MEVOTA_C"] = c.Flag("MeVota") ? "HI" : "NRM";
        double birth = birthOf();
        f["Mea_Age"] = birth > kNoBirthDateLimit ? Fixed1((when - birth) / 365.0) : "";
        double sum = 0;
        for (int p = 1; p <= 24; ++p) sum += c.Double("ME" + std::to_string(p));
        f["Dta_Avg"] = Fixed1(sum / 24.0);
    };
}

}  // namespace olva::records

namespace olva::records {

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

}  // namespace olva::records
