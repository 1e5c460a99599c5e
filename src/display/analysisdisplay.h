#pragma once
// What the analysis window shows, as texts and colours decided without a window toolkit:
// page captions and guidance, the subject block, the five assessment lines with their
// bars, the value/quality table, the balance table and the balance figure.

#include <array>
#include <string>
#include <string_view>

#include "analysis/energyindices.h"
#include "charts/colour.h"
#include "model/measurementrecord.h"
#include "model/meridianmodel.h"
#include "records/displayfields.h"

namespace olva {

// Caption and status-bar guidance of page 0 ... 7.
std::string_view AnalysisPageCaption(int page);
std::string_view AnalysisPageGuidance(int page);
// The second status panel, always shown.
std::string_view AnalysisDisclaimer();

// The page that shows the charts, and the pages the maker's programme list floats over.
inline constexpr int kChartsPage = 1;
inline constexpr int kPrescriptionPage = 3;
inline constexpr int kAdvicePage = 4;
inline constexpr int kProgrammesPage = 5;
inline constexpr int kTreatmentPage = 6;
inline constexpr int kPrintPage = 7;
bool ProgrammeListFloatsOver(int page);

// The status-bar guidance of a page as shown: the page's own text, and on the pages whose
// advice buttons wait for an entry of "多经络分析" (none chosen yet) what to do about it.
std::string AnalysisStatusGuidance(int page, bool makerProgrammeChosen);
inline constexpr std::string_view kAdviceWaitsHint =
    "  建议按钮须先在右侧【多经络分析】中点选一个项目。";
// The caption of an advice panel showing advice `button` ("禁  忌") of the maker's programme
// `programme`: "禁忌 — 肝郁气滞".
std::string MakerAdviceCaption(std::string_view button, std::string_view programme);

// Page 6 without a matching programme of the user's: the note shown above the description.
inline constexpr std::string_view kNoUserProgrammeText =
    "您自订的专家疗程中，没有符合本次测量的疗程。\n\n"
    "自订疗程可在主画面的「专家疗程」（自订专家疗程）中编写：为疗程加上条件后，"
    "符合条件的测量就会在此列出。";
// The picture's display mode on page 6 ("Scale" or "Fit") in words beside it.
inline constexpr std::string_view kPictureOwnSizeWords = "原尺寸显示";
inline constexpr std::string_view kPictureFittedWords = "缩放至框内";

// Subject block of page 1.
struct SubjectBlock {
    std::string number;
    std::string name;
    std::string birth;  // short date; empty without a birth date
    std::string phone;
    std::string sex;  // "男  性" (green) or "女  性" (red)
    Rgb sexColour;
    std::string age;        // present age "%3.1f"; empty without a birth date
    std::string potential;  // "高电位(扩大)" (red) or "标准电位(正常)" (green)
    Rgb potentialColour;
    bool highPotentialNote = false;  // "以高电位能量评分" shown beside the potential
};
inline constexpr std::string_view kHighPotentialNote = "以高电位能量评分";
// Dates are written by the window's format (the system's short date).
SubjectBlock MakeSubjectBlock(const MeasurementRecord& record, const SubjectData& subject,
                              double now, const records::DateTimeFormat& format);
// "测量日期:", "测量时间:" and "测量年龄:" beside the value table; empty without a date
// (or, for the age, without a birth date).
struct MeasuringTimeTexts {
    std::string date;
    std::string time;
    std::string age;
};
MeasuringTimeTexts MakeMeasuringTimeTexts(const MeasurementRecord& record,
                                          const SubjectData& subject,
                                          const records::DateTimeFormat& format);

// A birth date of 4000 days or less counts as none.
bool HasBirthDate(double dBirth);

// One of the five assessment lines.
struct AssessmentLine {
    std::string label;   // "身体能量:" ...
    std::string values;  // "  45.3" or "上  45.3 / 下  50.2 ="
    std::string ratio;   // " 0.90"; empty for the body energy
    std::string range;   // "(30 - 64)" ...
    std::string text;    // the level text
    int bar = 0;         // Average rounded, or ratio x 10 rounded
    int barMaximum = 0;  // the bar's full scale
    Rgb barColour;
};
std::array<AssessmentLine, 5> MakeAssessmentLines(const EnergyIndices& indices, bool male);
// Bar colour of a -3..3 level (0 green, +-3 red, else amber) and of the autonomic 0..3
// level (0 green, 1 or 2 amber, 3 red).
Rgb LevelBarColour(int level);
Rgb AutonomicBarColour(int level);

// Balance figure: 0 hidden, 1 E.C.I. "整体平衡指标", 2 average "经络平衡指标".
inline constexpr int kBalanceFigureModeCount = 3;
std::string_view BalanceFigureChoice(int mode);  // " Disable", "  E.C.I.", "Average"
std::string_view BalanceFigureLabel(int mode);   // "" for 0
std::string BalanceFigureValue(const EnergyIndices& indices, int mode);  // "%3.1f"
// A mode out of 0 ... 2 is taken as 1, the default.
int ValidBalanceFigureMode(int mode);

struct TableCell {
    std::string text;
    Rgb colour;
    bool bold = false;
};

// Value table: display position k (1 ... 24) in values or quality mode.
enum class ValueTableMode { kValues, kQuality };
std::string_view ValueTableTitle(ValueTableMode mode);  // "经络能量测定值" / "测量检定值"
std::string_view ValueTableSubtitle(ValueTableMode mode);  // "Meridian Energy Values" / ...
// Values: "%3.1f", blank where 0, coloured by the point's state (green, olive, red).
// Quality: "%3.1f", "0.0" where not positive; 80 and more green, from 60 olive, else red.
TableCell ValueTableCell(const MeasurementRecord& record, const EnergyIndices& indices,
                         const DisplayPositions& positions, int k, ValueTableMode mode);
// "Avg:" beside the table: Average or QualityAverage, "%3.1f".
std::string ValueTableAverage(const EnergyIndices& indices, ValueTableMode mode);
Rgb PointStateTextColour(int state);
Rgb QualityTextColour(double score);

// Balance table: row r (1 ... 12, the meridian of display row r) and the last row 13
// ("平均"); columns 0 left, 1 right, 2 both.
inline constexpr int kBalanceTableRows = 13;
TableCell BalanceTableCell(const EnergyIndices& indices, const DisplayOrder& order, int row,
                           int column);
// "10.0" becomes "[10.0]" in blue; otherwise below 7.0 red, below 8.0 olive, else green.
TableCell BalanceCellOf(std::string text);

// Number formats of the window, with a decimal point whatever the locale.
std::string Fixed(double value, int width, int precision);

}  // namespace olva
