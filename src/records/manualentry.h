#pragma once
// Typing the 24 point values of a measurement by hand, or correcting a stored one: the
// value grid and its cells, what a typed cell becomes, where Enter moves, what the window
// opens with in its three modes and what Store writes.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/gridcell.h"
#include "model/measurementrecord.h"
#include "model/meridianmodel.h"
#include "store/database.h"
#include "records/measurementstore.h"

namespace olva::records {

// 1 correct a stored measurement, 2 add a stored measurement to a subject, 3 the current
// measurement (not stored).
enum class ManualEntryMode { kModify = 1, kAdd = 2, kCurrent = 3 };

inline constexpr double kManualMinimum = 0.09;  // this much or less is no value
inline constexpr double kManualMaximum = 200.0;

// A cell's text as a number: trimmed, an empty text is 0. None when it is not a number
// (two decimal points, a minus sign or a point alone ...).
std::optional<double> ParseCellNumber(std::string_view text);

// What a cell shows after it was typed in: empty for 0.09 or less, otherwise the value
// (at most 200) with one decimal, right-aligned in five characters.
struct CellOutcome {
    bool valid = true;  // false: not a number, the cell keeps its text
    std::string text;
    bool empty = true;
};
CellOutcome NormaliseCell(std::string_view text);
// "%5.1f" of a value, or an empty text for 0.09 and less.
std::string CellText(double value);
// The value Store takes from a cell: empty 0, negative 0, above 200 200. None when the
// text is not a number.
std::optional<double> StoredValue(std::string_view text);
// Only these characters reach a cell (besides Backspace and Enter).
bool IsCellCharacter(char c);
// The report shown for a text that is not a number.
std::string InvalidNumberText(std::string_view text);

// Where Enter moves after a cell that is not empty: along row 1, from its column 12 to
// row 2 column 1, along row 2, staying at its column 12.
GridCell NextCellOnEnter(GridCell cell);
// Where Tab (forward) or Shift+Tab moves: along the rows as Enter does, but round from the
// last cell to the first and back, so that Tab never leaves the grid.
GridCell NextCellOnTab(GridCell cell, bool forward);

// What the window opens with.
struct ManualEntryBuffer {
    std::array<double, kPointCount> values{};  // point order
    double pickerDateTime = 0;                 // what the date and time pickers show
    bool dateBox = true;                       // the date box ticked, pickers enabled
    bool high = false;                         // potential
    std::string notes;
};

// Mode 1 from the stored row, mode 2 empty, mode 3 from the current measurement. A date
// below 4000 has no date: the pickers then show now, and in mode 1 the box is unticked.
ManualEntryBuffer OpenModify(const MeasurementRow& row, double now);
ManualEntryBuffer OpenAdd(double now);
ManualEntryBuffer OpenCurrent(const MeasurementRecord& record, double now);
// Clear: no values, standard potential, box ticked, pickers on now; the notes stay.
void ClearBuffer(ManualEntryBuffer& buffer, double now);

// The measurement's date-time: the picked date with the picked time to whole seconds, or
// 0 when the date box is not ticked.
double StoredDateTime(bool dateBox, double pickedDate, double pickedTime);

// What Store writes.
struct ManualEntryResult {
    std::array<double, kPointCount> values{};
    double MeDate = 0;
    bool high = false;
    std::string notes;
};
// Mode 1: the row's MeDate, MeVota, MEMO1 and ME1 ... ME24; STD, MEMO2 and CustNo stay.
void UpdateMeasurementRow(store::Database& db, std::int64_t mkey, const ManualEntryResult& result);
// Mode 2: a new row of the subject without quality scores; returns its MKEY.
std::int64_t AppendMeasurementRow(store::Database& db, std::string_view custNo,
                                  const ManualEntryResult& result);
// Mode 3: values, potential, date-time and notes; scores, key and subject stay.
void ApplyToRecord(const ManualEntryResult& result, MeasurementRecord& record);

}  // namespace olva::records
