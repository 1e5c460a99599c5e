#include "records/manualentry.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "model/datetime.h"
#include "records/subjectrecord.h"
#include "records/ovdatawriter.h"

namespace olva::records {
namespace {

constexpr double kNoDateBelow = 4000;

std::string_view Trim(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace

std::optional<double> ParseCellNumber(std::string_view text) {
    text = Trim(text);
    if (text.empty()) return 0.0;
    for (char c : text) {
        if (!IsCellCharacter(c)) return std::nullopt;
    }
    double value = 0;
    const auto [end, ec] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::string CellText(double value) {
    if (!(value > kManualMinimum)) return {};
    value = std::min(value, kManualMaximum);
    char buffer[32];
    const auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 1);
    std::string text(buffer, ec == std::errc() ? end : buffer);
    if (text.size() < 5) text.insert(0, 5 - text.size(), ' ');
    return text;
}

CellOutcome NormaliseCell(std::string_view text) {
    CellOutcome out;
    std::optional<double> value = ParseCellNumber(text);
    if (!value) {
        out.valid = false;
        out.text = std::string(text);
        out.empty = Trim(text).empty();
        return out;
    }
    out.text = CellText(*value);
    out.empty = out.text.empty();
    return out;
}

std::optional<double> StoredValue(std::string_view text) {
    if (Trim(text).empty()) return 0.0;
    std::optional<double> value = ParseCellNumber(text);
    if (!value) return std::nullopt;
    return std::clamp(*value, 0.0, kManualMaximum);
}

bool IsCellCharacter(char c) { return (c >= '0' && c <= '9') || c == '.' || c == '-'; }

std::string InvalidNumberText(std::string_view text) {
    return "\"" + std::string(Trim(text)) + "\" 不是有效的数值。";
}

GridCell NextCellOnEnter(GridCell cell) {
    if (cell.row == 1) {
        if (cell.column >= 12) return {2, 1};
        return {1, cell.column + 1};
    }
    if (cell.column >= 12) return cell;
    return {2, cell.column + 1};
}

GridCell NextCellOnTab(GridCell cell, bool forward) {
    const int at = (cell.row - 1) * 12 + (cell.column - 1);
    const int next = (at + (forward ? 1 : 23)) % 24;
    return {next / 12 + 1, next % 12 + 1};
}

ManualEntryBuffer OpenModify(const MeasurementRow& row, double now) {
    ManualEntryBuffer b;
    b.values = row.ME;
    b.high = row.MeVota;
    b.notes = row.MEMO1;
    b.dateBox = row.MeDate >= kNoDateBelow;
    b.pickerDateTime = b.dateBox ? row.MeDate : now;
    return b;
}

ManualEntryBuffer OpenAdd(double now) {
    ManualEntryBuffer b;
    b.pickerDateTime = now;
    return b;
}

ManualEntryBuffer OpenCurrent(const MeasurementRecord& record, double now) {
    ManualEntryBuffer b;
    b.values = record.ME;
    b.high = record.MeVota;
    b.notes = record.MEMO1;
    b.pickerDateTime = record.MeDate >= kNoDateBelow ? record.MeDate : now;
    return b;
}

void ClearBuffer(ManualEntryBuffer& buffer, double now) {
    buffer.values.fill(0);
    buffer.high = false;
    buffer.dateBox = true;
    buffer.pickerDateTime = now;
}

double StoredDateTime(bool dateBox, double pickedDate, double pickedTime) {
    if (!dateBox) return 0;
    CalendarDateTime date = DecodeDateTime(pickedDate);
    const CalendarDateTime time = DecodeDateTime(pickedTime);
    date.hour = time.hour;
    date.minute = time.minute;
    date.second = time.second;
    return EncodeDateTime(date);
}

void UpdateMeasurementRow(store::Database& db, std::int64_t mkey, const ManualEntryResult& result) {
    OvDataWriter()
        .Number("MeDate", result.MeDate)
        .Flag("MeVota", result.high)
        .Text("MEMO1", result.notes)
        .PointValues(result.values)
        .Update(db, mkey);
}

std::int64_t AppendMeasurementRow(store::Database& db, std::string_view custNo,
                                  const ManualEntryResult& result) {
    return OvDataWriter()
        .Text("CustNo", TrimBlanks(custNo))
        .Number("MeDate", result.MeDate)
        .Flag("MeVota", result.high)
        .Text("MEMO1", result.notes)
        .Integer("PrtFG", 0)
        .PointValues(result.values)
        .Insert(db);
}

void ApplyToRecord(const ManualEntryResult& result, MeasurementRecord& record) {
    record.ME = result.values;
    record.MeVota = result.high;
    record.MeDate = result.MeDate;
    record.MEMO1 = result.notes;
}

}  // namespace olva::records
