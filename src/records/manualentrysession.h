#pragma once
// The manual entry window's rules without a window toolkit: what it works on in its three
// modes (a stored measurement corrected, one added to a subject, or the current
// measurement), its words per mode, and what "储  存" does in each: the stored row
// updated, a row appended, or the current measurement changed. A failure to write goes to
// the one reporter and leaves the window open with nothing written.

#include <cstdint>
#include <functional>
#include <string>

#include "model/measurementrecord.h"
#include "model/meridianmodel.h"
#include "model/messages.h"
#include "store/database.h"
#include "records/failure.h"
#include "records/manualentry.h"
#include "records/subjectrecord.h"

namespace olva::records {

struct ManualEntryContext {
    MessagePresenter& messages;
    DisplayOrder order = TableOrder();
    // The present local date-time; NowDateTime when empty.
    std::function<double()> now;
    // The view state the analysis and measuring windows keep for the current measurement,
    // reset after every Store as a load does.
    std::function<void()> resetViewState;
};

class ManualEntrySession {
public:
    // Mode 3: the current measurement.
    ManualEntrySession(const ManualEntryContext& context, MeasurementRecord& record);
    // Mode 1 (the stored row with that key) or 2 (a new row of the subject).
    ManualEntrySession(const ManualEntryContext& context, store::Database& db, ManualEntryMode mode,
                       const SubjectRecord& subject, std::int64_t mkey);

    ManualEntryMode Mode() const { return mode_; }
    // What the window opens with; the date box and the potential follow the user.
    ManualEntryBuffer& Buffer() { return buffer_; }
    const ManualEntryBuffer& Buffer() const { return buffer_; }
    // False when the row to correct is not there (or could not be read): nothing can be
    // stored and the status line says so.
    bool CanStore() const { return !missing_; }
    std::string Title() const;
    std::string Caption() const;
    std::string StatusText() const;

    // "清  除" after its question: no values, standard potential, pickers on now.
    void Clear();
    // "储  存": writes by mode and resets the current measurement's view state.
    Outcome Store(const ManualEntryResult& result);
    bool Stored() const { return stored_; }
    double Now() const;

private:
    ManualEntryContext context_;
    ManualEntryMode mode_;
    store::Database* db_ = nullptr;
    MeasurementRecord* record_ = nullptr;
    SubjectRecord subject_;
    std::int64_t mkey_ = 0;
    ManualEntryBuffer buffer_;
    bool missing_ = false;
    bool stored_ = false;
};

// The question "清  除" asks first.
inline constexpr char kManualClearQuestion[] = "确定要清除窗口表格中的经络能量数据吗?";

}  // namespace olva::records
