#pragma once
// Everything the program keeps between runs. Held in memory for the whole run and
// stored as one text file of fixed lines in the data folder.

#include <array>
#include <string>

#include "model/meridianmodel.h"

namespace olva {

inline constexpr int kFunctionButtonCount = 6;
inline constexpr int kSettingsLineCount = 78;
inline constexpr int kDefaultFullScale = 4000;
inline constexpr int kMinimumFullScale = 2000;

// Default texts of the lines that hold texts.
inline constexpr const char* kDefaultPrintOptions = "011100000000000000000000000000100000201111";
inline constexpr const char* kDefaultSystemTitle = "Olva经络能量分析系统";
inline constexpr const char* kDefaultReportTitle = "Olva 经络能量分析报表";
inline constexpr const char* kDefaultUserLine1 = "Olva 经络健康管理中心";
inline constexpr const char* kDefaultUserLine2 = "地址: (请设定)    电话: (请设定)";
inline constexpr const char* kDefaultReservedText = "11000";
inline constexpr const char* kDefaultFunctionButtonFlags = "111000";
inline constexpr const char* kBlankFunctionButtonFlags = "000000";
inline constexpr const char* kDefaultWebAddress = "https://olva.example.org/";

// How the instrument sounds while measuring or calibrating. The settings file keeps the
// numbers.
enum class Sound { kMute = 0, kStandard = 1, kSingle = 2 };
// What the measuring window shows of a point. The settings file keeps the numbers.
enum class PictureKind { kPhoto = 1, kDrawing = 2, kComposite = 3 };

// The instrument's count that stands for 200 µA, per input and potential. A settings
// calibration finds them.
struct FullScales {
    int probeStandard = kDefaultFullScale;
    int probeHigh = kDefaultFullScale;
    int channelStandard = kDefaultFullScale;
    int channelHigh = kDefaultFullScale;

    // The value for an input (0 probe, 1 ... 4 channel) and potential.
    int For(int input, bool highPotential) const;

    bool operator==(const FullScales&) const = default;
};

// The three lines at the head of every printed report.
struct ReportHeader {
    std::string reportTitle = kDefaultReportTitle;  // first line
    std::string userLine1 = kDefaultUserLine1;      // second line: the organisation
    std::string userLine2 = kDefaultUserLine2;      // third line: address and telephone

    bool operator==(const ReportHeader&) const = default;
};

// The acupoint locator's choices and the maximum it remembers.
struct LocatorSettings {
    bool sound = true;
    bool keepMaximum = false;
    int sensitivityMicroAmps = 2;
    double maximumMicroAmps = 0.0;
    bool highPotential = false;

    bool operator==(const LocatorSettings&) const = default;
};

// The measuring window's choices, kept as they were last left.
struct MeasuringOptions {
    int input = 0;  // 0 probe, 1 ... 4 channel
    bool automatic = true;
    bool userProgramme = false;  // false: the preset times
    int ldsTimeMs = 2000;
    int dssTimeMs = 500;
    double sensitivityMicroAmps = 1.0;
    Sound sound = Sound::kStandard;
    PictureKind pictureKind = PictureKind::kPhoto;

    bool operator==(const MeasuringOptions&) const = default;
};

// What a calibration keeps besides the full scales.
struct CalibrationOptions {
    std::string date;  // short date text of the last completed calibration
    Sound sound = Sound::kStandard;

    bool operator==(const CalibrationOptions&) const = default;
};

// The analysis window's print choices and the figure it shows under the balance charts.
struct AnalysisOptions {
    std::string printOptions = kDefaultPrintOptions;  // 42 characters
    int balanceFigureMode = 1;                        // 0 none, 1 E.C.I., 2 average

    bool operator==(const AnalysisOptions&) const = default;
};

// One user-defined toolbar button that starts an external program or opens a file.
struct FunctionButton {
    std::string caption;      // kept, the toolbar shows its own fixed captions
    std::string description;  // the button's hint
    std::string program;
    std::string parameter;  // parameters, a document or a web address

    bool operator==(const FunctionButton&) const = default;
};

// The six buttons as shipped: a web link, a media player and a word processor.
std::array<FunctionButton, kFunctionButtonCount> DefaultFunctionButtons();

struct FunctionButtons {
    // Character n shows button n unless it is '0'.
    std::string flags = kDefaultFunctionButtonFlags;
    std::array<FunctionButton, kFunctionButtonCount> buttons = DefaultFunctionButtons();

    // Button n (1 ... 6) is shown unless character n of the flags is '0'; a short text
    // leaves the remaining buttons shown.
    bool Visible(int button) const;

    bool operator==(const FunctionButtons&) const = default;
};

// What the user-settings window changes: the titles and the function buttons.
struct UserSettings {
    std::string systemTitle = kDefaultSystemTitle;  // status bar of the main window
    ReportHeader reportHeader;
    FunctionButtons functionButtons;

    bool operator==(const UserSettings&) const = default;
};

// Everything the program keeps between runs, one record per concern; the settings file
// maps them to its lines.
struct Settings {
    FullScales fullScales;
    AnalysisOptions analysis;
    MeasuringOptions measuring;
    CalibrationOptions calibration;  // DefaultSettings sets today as the date
    UserSettings user;
    LocatorSettings locator;
    MeridianConfig meridians;  // coefficient and order choices
    std::string reservedText = kDefaultReservedText;
    int reservedInteger = 1;

    bool operator==(const Settings&) const = default;
};

// The values used when there is no settings file. today is the calibration date text.
Settings DefaultSettings(const std::string& today);

// Today's date as "YYYY-MM-DD", for callers without a locale's short date format.
std::string TodayIsoDate();

}  // namespace olva
