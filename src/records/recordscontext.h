#pragma once
// What the save and records windows work on: the main database, the current measurement
// and subject, the shared subject order, the message window and the instrument's tone.
// The main window (or the measuring window) owns all of it.

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>

#include "model/measurementrecord.h"
#include "model/meridianmodel.h"
#include "model/messages.h"
#include "model/tonekind.h"
#include "records/failure.h"
#include "store/database.h"
#include "records/subjectlist.h"
#include "records/subjectrecord.h"

namespace olva::records {

struct RecordsContext {
    store::Database& db;
    MeasurementRecord& record;
    CurrentSubject& subject;
    SubjectSortState& sort;
    MessagePresenter& messages;
    DisplayOrder order = TableOrder();
    // Plays a signal tone of the instrument (1 before a notice); may be empty.
    ToneFn playTone;
    // The present local date-time; NowDateTime when empty.
    std::function<double()> now;
    // Opens the manual entry window (1 modify the measurement with that MKEY, 2 add one)
    // for the subject; empty until that window exists, which keeps its two buttons
    // disabled.
    std::function<void(int mode, const SubjectRecord& subject, std::int64_t mkey)> manualEntry;
    // Opens the course over visits of the subject with that number (as stored) and hands
    // each visit chosen there (its MKEY) to openVisit, which makes it the current
    // measurement. Empty keeps "趋势分析" disabled.
    std::function<void(const std::string& custNo,
                       const std::function<void(std::int64_t mkey)>& openVisit)>
        openHistory = {};
    // Shows a visit of the history after it became the current measurement (the analysis
    // window over the history); may be empty.
    std::function<void()> showVisit = {};
    // Writes the CSV export of the stored measurements of one subject, or of every subject
    // when null, and returns the number of measurement rows; throws what the engine
    // throws. Empty keeps "导出CSV" disabled.
    std::function<int(std::ostream& out, const SubjectRecord* subject)> writeMeasurementsCsv = {};

    double Now() const;
    // The one reporter of failures, with the instrument's notice tone.
    FailureReporter Failures() const { return FailureReporter(messages, playTone); }
    void Tone(ToneKind kind) const {
        if (playTone) playTone(kind);
    }
};

}  // namespace olva::records
