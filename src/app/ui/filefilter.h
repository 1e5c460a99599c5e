#pragma once
// File-dialog filters written as "label|patterns|label|patterns" (the form the settings
// window's choosers are described in) turned into Qt's "label (patterns);;..." form.

#include <QString>

namespace olva {

// "All (*.exe, *.com, *.bat)|*.exe;*.com;*.bat|Batch File (*.bat)|*.bat" becomes
// "All (*.exe *.com *.bat);;Batch File (*.bat)". Outside Windows "*.*" becomes "*" so
// that files without an extension are listed too.
QString QtFileFilter(const QString& pipeFilter);

inline constexpr const char* kProgramFileFilter =
    "All (*.exe, *.com, *.bat)|*.exe;*.com;*.bat|Executable File (*.exe)|*.exe|"
    "Command File (*.com)|*.com|Batch File (*.bat)|*.bat";
inline constexpr const char* kParameterFileFilter = "All Files|*.*";

}  // namespace olva
