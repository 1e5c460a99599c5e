#pragma once
// The texts of the subject list and measurement list cells, display-only fields included
// (RENO, Sex_S, DBIRTH_C, MEAGE, PREMEA_C; STNO, MEDATE_C, MEDATE_T, Dta_Avg, Mea_Age,
// MEVOTA_C), and the measurement list's column table.

#include <string>

#include "records/displayfields.h"
#include "records/measurementstore.h"
#include "records/subjectrecord.h"

namespace olva::records {

// Cell text of column 0 ... 11 of a subject list; rowNumber is the 1-based position.
std::string SubjectCellText(const SubjectRecord& subject, int column, int rowNumber, double now,
                            const DateTimeFormat& format);

inline constexpr int kMeasurementColumnCount = 30;

struct MeasurementColumn {
    const char* header;
    int width;
    bool leftSide;  // the header of a left-side value column is drawn bold navy
};
// Columns 0 ... 29: Index, 测量日期, 时间, 平均体能, 测量年龄, 测量方式, then ME1 ... ME24.
MeasurementColumn MeasurementColumnAt(int column);

// Cell text of a measurement list; subjectBirth is DBirth of the subject whose list it is.
std::string MeasurementCellText(const MeasurementRow& row, int column, int rowNumber,
                                double subjectBirth, const DateTimeFormat& format);

// "%3.1f" with a decimal point whatever the locale.
std::string FormatOneDecimal(double value);

}  // namespace olva::records
