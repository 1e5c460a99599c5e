#pragma once
// The settings file: 78 fixed lines, one value per line, no keys. Written as GBK text
// with CRLF line ends (other readers expect that); read as GBK or UTF-8, CRLF or LF.
// A line that cannot be read takes its default, so a damaged file still starts.

#include <filesystem>
#include <string>
#include <vector>

#include "settings/settings.h"

namespace olva {

class MessagePresenter;

inline constexpr const char* kSettingsFileName = "OvDefCn6c.ini";
// Longer lines count as damaged and read as empty, so a broken file cannot flood
// titles and hints with megabytes of text.
inline constexpr std::size_t kMaxSettingsLineBytes = 4096;

std::filesystem::path SettingsFilePath(const std::filesystem::path& dataFolder);

// The 78 lines in file order, UTF-8, without line ends.
std::vector<std::string> FormatSettingsLines(const Settings& settings);
// Reads lines in file order (UTF-8, without line ends); missing lines read as empty.
// today is taken for a blank calibration date.
Settings ParseSettingsLines(const std::vector<std::string>& lines, const std::string& today);

// Splits raw file bytes into at most 78 decoded lines.
std::vector<std::string> SplitSettingsText(const std::string& bytes);

struct SettingsFileResult {
    bool ok = true;
    std::string error;  // UTF-8 text for the message window when !ok
};

// Reads the file into settings; on failure settings is left as it was.
SettingsFileResult LoadSettingsFile(const std::filesystem::path& file, const std::string& today,
                                    Settings& settings);
// Writes a temporary file beside the target and renames it over the old one, so a
// failed save never leaves a half-written file. A read-only file is not replaced: that
// counts as a failed save.
SettingsFileResult SaveSettingsFile(const std::filesystem::path& file, const Settings& settings);

// The program's operations: failures are shown as an important notice (kind 6) and the
// run goes on with the values in memory. Return true on success.
bool LoadSettings(const std::filesystem::path& dataFolder, const std::string& today,
                  Settings& settings, MessagePresenter& messages);
bool SaveSettings(const std::filesystem::path& dataFolder, const Settings& settings,
                  MessagePresenter& messages);

// Start of a run: reads the file when it exists; otherwise takes the defaults and writes
// them. A file that cannot be read or written is reported and the run goes on. When the
// file exists but could not be read, *unreadable is set: the program must then not write
// over it on its own (only a save the user asks for may replace it).
Settings StartSettings(const std::filesystem::path& dataFolder, const std::string& today,
                       MessagePresenter& messages, bool* unreadable = nullptr);

}  // namespace olva
