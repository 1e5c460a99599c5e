#include "settings/launch.h"

#include <cctype>
#include <system_error>

#if !defined(_WIN32)
#include <unistd.h>
#endif

namespace olva {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string Trim(const std::string& text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && IsBlank(text[begin])) ++begin;
    while (end > begin && IsBlank(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

std::string Unquote(const std::string& text) {
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
        return text.substr(1, text.size() - 2);
    }
    if (!text.empty() && text.front() == '"') return text.substr(1);
    return text;
}

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool DefaultExists(const std::filesystem::path& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::exists(path, ec);
}

bool DefaultExecutable(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return false;
#if defined(_WIN32)
    std::string ext = path.extension().string();
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".exe" || ext == ".com" || ext == ".bat" || ext == ".cmd";
#else
    return ::access(path.c_str(), X_OK) == 0;
#endif
}

}  // namespace

DriveFolders SystemDriveFolders() {
#if defined(_WIN32)
    return {};
#else
    return {"/mnt"};
#endif
}

std::filesystem::path LocalPathFor(const std::string& text, const DriveFolders& drives) {
    const std::string t = Unquote(Trim(text));
    if (drives.root.empty() || t.size() < 2 || !IsAsciiLetter(t[0]) || t[1] != ':') {
        return std::filesystem::path(t);
    }
    std::string rest = t.substr(2);
    for (char& c : rest) {
        if (c == '\\') c = '/';
    }
    while (!rest.empty() && rest.front() == '/') rest.erase(0, 1);
    const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(t[0])));
    std::filesystem::path local = drives.root / std::string(1, letter);
    if (!rest.empty()) local /= rest;
    return local;
}

DriveSearch SearchDriveLetters(const std::string& text, const DriveFolders& drives,
                               const FileExistsFn& exists) {
    const std::size_t colon = text.find(':');
    // Only a colon at the 2nd or 3rd character marks a drive letter.
    if (colon != 1 && colon != 2) return {true, text};
    if (exists(LocalPathFor(text, drives))) return {true, text};
    std::string candidate = text;
    for (char letter = 'C'; letter <= 'Q'; ++letter) {
        candidate[colon - 1] = letter;
        if (exists(LocalPathFor(candidate, drives))) return {true, candidate};
    }
    return {false, text};
}

std::vector<std::string> SplitParameterText(const std::string& text) {
    std::vector<std::string> arguments;
    std::string current;
    bool inQuotes = false;
    bool inArgument = false;
    for (const char c : text) {
        if (c == '"') {
            inQuotes = !inQuotes;
            inArgument = true;
        } else if (IsBlank(c) && !inQuotes) {
            if (inArgument) arguments.push_back(current);
            current.clear();
            inArgument = false;
        } else {
            current.push_back(c);
            inArgument = true;
        }
    }
    if (inArgument) arguments.push_back(current);
    return arguments;
}

LaunchPlan PlanLaunch(const std::string& program, const std::string& parameter,
                      const DriveFolders& drives, const FileExistsFn& exists,
                      const FileExistsFn& executable) {
    LaunchPlan plan;
    const DriveSearch programSearch = SearchDriveLetters(program, drives, exists);
    if (!programSearch.found) return plan;  // on no drive: nothing starts, nothing is said
    const std::string programText = Trim(programSearch.text);
    const std::string parameterText = Trim(SearchDriveLetters(parameter, drives, exists).text);

    if (!programText.empty()) {
        const std::filesystem::path programPath = LocalPathFor(programText, drives);
        // A document in the program field opens in its own program, as the desktop does.
        if (exists(programPath) && !executable(programPath)) {
            plan.action = LaunchPlan::Action::kOpenDocument;
            plan.document = programPath.string();
            plan.documentIsLocalFile = true;
            return plan;
        }
        plan.action = LaunchPlan::Action::kStartProgram;
        plan.program = programPath.string();
        if (!parameterText.empty()) {
            const std::filesystem::path parameterPath = LocalPathFor(parameterText, drives);
            // A file is one argument even when its name holds blanks.
            plan.arguments = exists(parameterPath)
                                 ? std::vector<std::string>{parameterPath.string()}
                                 : SplitParameterText(parameterText);
        }
        return plan;
    }
    if (parameterText.empty()) return plan;
    const std::filesystem::path parameterPath = LocalPathFor(parameterText, drives);
    plan.action = LaunchPlan::Action::kOpenDocument;
    plan.documentIsLocalFile = exists(parameterPath);
    plan.document = plan.documentIsLocalFile ? parameterPath.string() : Unquote(parameterText);
    return plan;
}

LaunchPlan PlanLaunch(const std::string& program, const std::string& parameter,
                      const DriveFolders& drives) {
    return PlanLaunch(program, parameter, drives, DefaultExists, DefaultExecutable);
}

}  // namespace olva
