#pragma once
// The display-only fields of subject lists and measurement lists, computed for each
// fetched row. Dates and times are written by a formatter the windows supply (the
// system's short date and long time); the core default writes ISO forms.

#include <functional>
#include <string>

#include "records/cursor.h"

namespace olva::records {

struct DateTimeFormat {
    std::function<std::string(double)> shortDate;  // date part of a date-time value
    std::function<std::string(double)> longTime;   // time part of a date-time value
    static DateTimeFormat Iso();
};

// RENO, Sex_S, DBIRTH_C, MEAGE, PREMEA_C on an OvCust cursor; now() gives the present
// date-time for the age.
DisplayHook SubjectDisplayHook(std::function<double()> now, DateTimeFormat format);

// STNO, MEDATE_C, MEDATE_T, MEVOTA_C, Mea_Age, Dta_Avg on an OvData cursor;
// subjectBirth() gives DBirth of the subject row current in the same window.
DisplayHook MeasurementDisplayHook(std::function<double()> subjectBirth, DateTimeFormat format);

// A birth date of 4000 days or less (before 13 December 1910) counts as none.
inline constexpr double kNoBirthDateLimit = 4000.0;

}  // namespace olva::records

namespace olva::records {

// A point value in the pattern "###.#": at most one decimal, no forced digits (12.5 →
// "12.5", 12 → "12", 0.5 → ".5", 0 → "").
std::string FormatPointValue(double value);

}  // namespace olva::records
