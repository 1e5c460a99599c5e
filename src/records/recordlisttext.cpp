#include "records/recordlisttext.h"

#include <array>
#include <cstdio>

#include "model/measurementrecord.h"

namespace olva::records {

std::string FormatOneDecimal(double value) {
    std::string s = FixedOneDecimal(value);
    return s.size() < 3 ? std::string(3 - s.size(), ' ') + s : s;
}

std::string SubjectCellText(const SubjectRecord& s, int column, int rowNumber, double now,
                            const DateTimeFormat& format) {
    bool hasBirth = s.DBirth > kNoBirthDateLimit;
    switch (column) {
        case 0: return std::to_string(rowNumber);
        case 1: return s.CustNo;
        case 2: return s.Name;
        case 3: return s.Sex ? "男" : "女";
        case 4: return hasBirth ? format.shortDate(s.DBirth) : "";
        case 5: return hasBirth ? FormatOneDecimal((now - s.DBirth) / 365.0) : "";
        case 6:
            return s.PREMEA > 0 ? format.shortDate(s.PREMEA) + " " + format.longTime(s.PREMEA)
                                : "";
        case 7: return s.Tel;
        case 8: return s.Addr;
        case 9: return s.EMail;
        case 10: return s.Tel2;
        case 11: return s.Tel3;
        default: return "";
    }
}

MeasurementColumn MeasurementColumnAt(int column) {
    static const std::array<const char*, 6> kFirst = {"Index",    "测量日期", "时间",
                                                      "平均体能", "测量年龄", "测量方式"};
    static const std::array<const char*, 6> kHand = {"肺经", "心包", "心经",
                                                     "小肠", "三焦", "大肠"};
    static const std::array<const char*, 6> kFoot = {"脾经", "肝经", "肾经",
                                                     "膀胱", "胆经", "胃经"};
    static const std::array<std::string, 24> kValues = [] {
        std::array<std::string, 24> h;
        for (int i = 0; i < 6; ++i) {
            h[i] = std::string(i == 0 ? "左-" : "") + kHand[i];
            h[6 + i] = std::string(i == 0 ? "右-" : "") + kHand[i];
            h[12 + i] = std::string(i == 0 ? "左-" : "") + kFoot[i];
            h[18 + i] = std::string(i == 0 ? "右-" : "") + kFoot[i];
        }
        return h;
    }();
    if (column < 0 || column >= kMeasurementColumnCount) return {"", 64, false};
    if (column == 0) return {kFirst[0], 42, false};
    if (column < 6) return {kFirst[column], column < 3 ? 80 : 64, false};
    int k = column - 6;  // point index 0 ... 23
    bool left = k < 6 || (k >= 12 && k < 18);
    return {kValues[k].c_str(), 64, left};
}

std::string MeasurementCellText(const MeasurementRow& row, int column, int rowNumber,
                                double subjectBirth, const DateTimeFormat& format) {
    switch (column) {
        case 0: return std::to_string(rowNumber);
        // A measurement typed in without a date stores 0: no date rather than the base day.
        case 1: return row.MeDate != 0 ? format.shortDate(row.MeDate) : "";
        case 2: return row.MeDate != 0 ? format.longTime(row.MeDate) : "";
        case 3: return FormatOneDecimal(MeasurementAverage(row.ME));
        case 4:
            return subjectBirth > kNoBirthDateLimit
                       ? FormatOneDecimal((row.MeDate - subjectBirth) / 365.0)
                       : "";
        case 5: return row.MeVota ? "HI" : "NRM";
        default:
            if (column >= 6 && column < kMeasurementColumnCount) {
                return FormatPointValue(row.ME[column - 6]);
            }
            return "";
    }
}

}  // namespace olva::records
