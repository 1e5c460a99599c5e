#pragma once
// Everything the program keeps between runs. Held in memory for the whole run and
// stored as one text file of fixed lines in the data folder.

#include <array>
#include <string>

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

struct Settings {
    // Full-scale values of the instrument per input and potential.
    int fullScaleProbeStandard = kDefaultFullScale;
    int fullScaleProbeHigh = kDefaultFullScale;
    int fullScaleChannelStandard = kDefaultFullScale;
    int fullScaleChannelHigh = kDefaultFullScale;

    // 42 characters, the analysis window's print choices.
    std::string printOptions = kDefaultPrintOptions;
    double measuringSensitivityMicroAmps = 1.0;
    std::string calibrationDate;  // short date text; DefaultSettings sets today

    std::string systemTitle = kDefaultSystemTitle;  // status bar of the main window
    std::string reportTitle = kDefaultReportTitle;  // first line of the report header
    std::string userLine1 = kDefaultUserLine1;      // second line of the report header
    std::string userLine2 = kDefaultUserLine2;      // third line of the report header
    std::string reservedText = kDefaultReservedText;

    bool locatorSound = true;
    bool locatorKeepMaximum = false;
    int locatorSensitivityMicroAmps = 2;
    double locatorMaximumMicroAmps = 0.0;
    bool locatorHighPotential = false;

    int pointPictureKind = 1;  // 1 photo, 2 drawing, 3 composite
    int measuringSound = 1;    // 1 standard, 2 single, 0 mute
    int calibrationSound = 1;  // 1 standard, 2 single, 0 mute
    int reservedInteger = 1;
    int measuringMode = 1;       // 1 automatic, 0 manual
    int measuringInput = 0;      // 0 probe, 1 ... 4 channel
    int measuringProgramme = 0;  // 0 preset, 1 user-defined
    int ldsTimeMs = 2000;
    int dssTimeMs = 500;

    // Character n shows button n unless it is '0'.
    std::string functionButtonFlags = kDefaultFunctionButtonFlags;
    std::array<FunctionButton, kFunctionButtonCount> functionButtons = DefaultFunctionButtons();

    int orderMode = 0;
    std::array<int, 12> userOrder{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    int coefficientMode = 0;
    std::array<double, 12> userCoefficients{1.0, 1.0, 1.0, 1.0, 1.0, 1.0,
                                            1.0, 1.0, 1.0, 1.0, 1.0, 1.0};
    int balanceFigureMode = 1;  // 0 none, 1 E.C.I., 2 average

    bool operator==(const Settings&) const = default;
};

// The values used when there is no settings file. today is the calibration date text.
Settings DefaultSettings(const std::string& today);

// Button n (1 ... 6) is shown unless character n of the flags is '0'; a short text
// leaves the remaining buttons shown.
bool FunctionButtonVisible(const Settings& settings, int button);

// The full-scale value for an input (0 probe, 1 ... 4 channel) and potential.
int FullScaleFor(const Settings& settings, int input, bool highPotential);

// Today's date as "YYYY-MM-DD", for callers without a locale's short date format.
std::string TodayIsoDate();

}  // namespace olva
