#pragma once
// The subject the current measurement belongs to, held with it for the whole run: an empty
// number and male at program start. Measuring, analysis and the records windows all read
// it; the records library fills it from a stored subject.

#include <string>

#include "model/measurementrecord.h"

namespace olva {

struct CurrentSubject {
    std::string CustNo;
    std::string Name;
    bool Sex = true;
    double DBirth = 0;
    std::string Addr;
    std::string Tel;
    std::string Tel2;
    std::string Tel3;
    std::string EMail;

    // The part the analysis and the displays read.
    SubjectData Data() const { return {CustNo, Name, Sex, DBirth, Tel}; }
};

}  // namespace olva
