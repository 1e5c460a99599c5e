#pragma once
// Whether the report header still reads as shipped, and the question asked then.

#include "settings/settings.h"

namespace olva {

// The report header's organisation, address and telephone are still as shipped: the
// organisation line is the default one, or a line still says "(请设定)".
bool ReportHeaderUnset(const ReportHeader& header);

// The question asked (kind 1) while the report header is unset.
inline constexpr const char* kReportHeaderQuestion =
    "报表抬头的机构名称、地址与电话尚未设定，报表上会印出“(请设定)”。\n是否现在设定?";

}  // namespace olva
