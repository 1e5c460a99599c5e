#pragma once
// What the main window holds for the whole run besides settings and the instrument: the
// current measurement and its subject, the shared subject order, the analysis window's
// last choices, the points measured since the measurement counter was advanced and the
// records chosen for the multiple comparison.
// Work windows read and replace these values; nothing here is computed.

#include "analysis/session/analysischoices.h"
#include "compare/compareselection.h"
#include "model/measurementrecord.h"
#include "records/subjectlist.h"
#include "model/currentsubject.h"

namespace olva {

struct ProgramState {
    MeasurementRecord record;
    CurrentSubject subject;
    records::SubjectSortState sort;
    AnalysisChoices analysis;
    int pointsSinceCounterAdvanced = 0;
    // The records of the multiple comparison, kept while its windows are closed.
    compare::CompareSelection compareSelection;
    // Whether the program asked in this run to fill in the report header; it asks once.
    bool reportHeaderAsked = false;

    // Back to the values of a program start: an empty measurement (its treatment record,
    // MEMO1, with it), no subject.
    void ClearCurrent() {
        record = MeasurementRecord{};
        subject = CurrentSubject{};
        pointsSinceCounterAdvanced = 0;
    }
};

}  // namespace olva
