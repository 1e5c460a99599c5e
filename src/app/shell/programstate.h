#pragma once
// What the main window holds for the whole run besides settings and the instrument: the
// current measurement and its subject, the shared subject order, the analysis window's
// last choices and the points measured since the measurement counter was advanced.
// Work windows read and replace these values; nothing here is computed.

#include <string>
#include <vector>

#include "analysis/session/analysischoices.h"
#include "model/measurementrecord.h"
#include "records/subjectlist.h"
#include "records/subjectrecord.h"

namespace olva {

struct ProgramState {
    MeasurementRecord record;
    records::CurrentSubject subject;
    records::SubjectSortState sort;
    AnalysisChoices analysis;
    // Lines of the treatment-record text list.
    std::vector<std::string> treatmentRecord;
    int pointsSinceCounterAdvanced = 0;

    // Back to the values of a program start: an empty measurement, no subject.
    void ClearCurrent() {
        record = MeasurementRecord{};
        subject = records::CurrentSubject{};
        pointsSinceCounterAdvanced = 0;
    }
};

}  // namespace olva
