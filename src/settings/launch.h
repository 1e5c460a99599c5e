#pragma once
// What to start for a function button, a test button or a web line: the decision only,
// made without a window toolkit. Nothing here hands a command line to a shell; the
// program and its arguments are kept apart.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace olva {

// Where Windows-style drive paths ("D:\\tools\\x.exe") are looked for: on Windows the
// path itself, elsewhere folder <root>/<letter in lower case>/tools/x.exe.
struct DriveFolders {
    std::filesystem::path root;  // empty: use paths as written
};

// The drive layout of the running system ("/mnt/c" style outside Windows).
DriveFolders SystemDriveFolders();

// The local file a text names: a drive path is mapped through the drive folders,
// backslashes become slashes; anything else is used as written.
std::filesystem::path LocalPathFor(const std::string& text, const DriveFolders& drives);

using FileExistsFn = std::function<bool(const std::filesystem::path&)>;

struct DriveSearch {
    bool found = false;  // false: the text names a drive path that exists on no drive
    std::string text;    // the text with the drive letter that exists, or unchanged
};

// When the first ':' is the 2nd or 3rd character and that file does not exist, tries
// the letters C ... Q in place of the character before the ':'. Texts without such a
// drive letter (bare program names, web addresses) come back unchanged and found.
DriveSearch SearchDriveLetters(const std::string& text, const DriveFolders& drives,
                               const FileExistsFn& exists);

// Splits parameter text into arguments the way Windows programs split a command line:
// blanks separate, double quotes group, no other character is special.
std::vector<std::string> SplitParameterText(const std::string& text);

struct LaunchPlan {
    enum class Action { kNothing, kStartProgram, kOpenDocument };
    Action action = Action::kNothing;
    std::string program;                 // kStartProgram: local path or bare name
    std::vector<std::string> arguments;  // kStartProgram
    std::string document;                // kOpenDocument: local file or address
    bool documentIsLocalFile = false;
};

// The decision behind LaunchExternal(program, parameter). exists and executable probe
// local paths; tests pass a temporary folder as the drive root.
LaunchPlan PlanLaunch(const std::string& program, const std::string& parameter,
                      const DriveFolders& drives, const FileExistsFn& exists,
                      const FileExistsFn& executable);
LaunchPlan PlanLaunch(const std::string& program, const std::string& parameter,
                      const DriveFolders& drives);

}  // namespace olva
