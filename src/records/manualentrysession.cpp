#include "records/manualentrysession.h"

#include <optional>

#include "model/datetime.h"

namespace olva::records {

ManualEntrySession::ManualEntrySession(const ManualEntryContext& context, MeasurementRecord& record)
    : context_(context), mode_(ManualEntryMode::kCurrent), record_(&record) {
    buffer_ = OpenCurrent(record, Now());
}

ManualEntrySession::ManualEntrySession(const ManualEntryContext& context, store::Database& db,
                                       ManualEntryMode mode, const SubjectRecord& subject,
                                       std::int64_t mkey)
    : context_(context), mode_(mode), db_(&db), subject_(subject), mkey_(mkey) {
    if (mode_ != ManualEntryMode::kModify) {
        mode_ = ManualEntryMode::kAdd;
        buffer_ = OpenAdd(Now());
        return;
    }
    std::optional<MeasurementRow> row;
    // A row that cannot be read counts as gone: the status line says it cannot be corrected.
    (void)Attempt([&] { row = ReadMeasurementRow(db, mkey); });
    missing_ = !row;
    buffer_ = row ? OpenModify(*row, Now()) : OpenAdd(Now());
}

double ManualEntrySession::Now() const { return context_.now ? context_.now() : NowDateTime(); }

std::string ManualEntrySession::Title() const {
    return mode_ == ManualEntryMode::kModify ? "经络能量数据修改" : "经络能量数据输入";
}

std::string ManualEntrySession::Caption() const {
    return mode_ == ManualEntryMode::kModify ? "经络能量修改值" : "经络能量新增输入值";
}

std::string ManualEntrySession::StatusText() const {
    if (missing_) return "找不到这笔经络能量数据，无法修改。";
    return mode_ == ManualEntryMode::kModify
               ? "修改原有数据。请输入 0.1 - 200.0 的数值，不在这个范围内将视为无效的输入值。"
               : "输入经络能量数据。请输入 0.1 - 200.0 的数值，不在这个范围内将视为无效的输入值。";
}

void ManualEntrySession::Clear() { ClearBuffer(buffer_, Now()); }

Outcome ManualEntrySession::Store(const ManualEntryResult& result) {
    if (missing_) return {};
    Outcome outcome = Attempt([&] {
        switch (mode_) {
            case ManualEntryMode::kModify:
                UpdateMeasurementRow(*db_, mkey_, result);
                break;
            case ManualEntryMode::kAdd:
                AppendMeasurementRow(*db_, subject_.CustNo, result);
                break;
            case ManualEntryMode::kCurrent:
                ApplyToRecord(result, *record_);
                break;
        }
    });
    if (!FailureReporter(context_.messages).Check(outcome)) return outcome;
    if (context_.resetViewState) context_.resetViewState();
    stored_ = true;
    return outcome;
}

}  // namespace olva::records
