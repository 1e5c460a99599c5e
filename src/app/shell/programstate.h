#pragma once
// What the main window holds for the whole run besides settings and the instrument: the
// current measurement and its subject, the shared subject order, the analysis window's
// last choices and the points measured since the measurement counter was advanced.
// Work windows read and replace these values; nothing here is computed.

#include <string>
#include <vector>

#include "model/measurementrecord.h"
#include "records/subjectlist.h"
#include "records/subjectrecord.h"

namespace olva {

struct AnalysisChoices {
    int page = 0;        // the analysis window's page, 0 = the first
    int chartGroup = 1;  // 1 ... 3
    int chartKind = 1;   // 1 ... 18
};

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
