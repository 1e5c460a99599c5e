#pragma once
// The print choices of the analysis window, kept in the settings as one text of 42
// characters, and the rules of the print page: which options depend on which, and the
// header space shown in centimetres or inches while it is held in millimetres.

#include <array>
#include <string>
#include <string_view>

namespace olva {

inline constexpr int kPrintOptionsLength = 42;
inline constexpr int kPrintOptionBoxCount = 29;
inline constexpr int kDefaultHeaderSpaceMm = 20;

// The 29 option boxes in the order of characters 2 ... 30.
enum PrintBox : int {
    kBoxValueTable = 0,              // 经络测量数据资料
    kBoxBarChart = 1,                // 经络虚实分析图-长条
    kBoxIndexPage = 2,               // 身体能量状态分析
    kBoxMeridianTexts = 3,           // 单经络能量辨证
    kBoxFoodTexts = 4,               // 养生食疗建议
    kBoxProgrammes = 5,              // 专家疗程建议
    kBoxTreatmentRecord = 9,         // 处置记录
    kBoxPrescriptions = 12,          // 医方建议-经络配穴
    kBoxRyodorakuTexts = 13,         // 良导络辨证
    kBoxCompoundPrescriptions = 14,  // 单方/复方建议
};

// Label of box 0 ... 28, e.g. "经络测量数据资料".
std::string_view PrintBoxLabel(int box);

enum class HeaderSpaceUnit { kCentimetres = 0, kInches = 1 };

struct PrintOptions {
    bool detailedData = false;  // "详细数据", else "精简数据"
    std::array<bool, kPrintOptionBoxCount> boxes{};
    bool colour = false;               // "彩色", else "单色"
    bool smallFont = false;            // "小型", else "正常"
    bool headerSpace = false;          // "页首空间"
    bool headerFirstPageOnly = false;  // "第一页", else "每一页"
    HeaderSpaceUnit unit = HeaderSpaceUnit::kCentimetres;
    double headerSpaceMm = kDefaultHeaderSpaceMm;
    bool reportTitle = false;        // "报表抬头"
    bool subjectData = false;        // "受测者资料"
    bool compensatedValues = false;  // "补偿後数据值"
    bool fullSubjectBlock = false;   // "完整", else "简易"

    friend bool operator==(const PrintOptions&, const PrintOptions&) = default;
};

// Reads the settings text. A character missing from a shorter text counts as not "1"; a
// header space that is missing or not three digits counts as 20 mm, one beyond the
// spinner's 102 mm is held at 102.
PrintOptions ParsePrintOptions(std::string_view text);
// The 42 characters; the header space rounded to whole millimetres, three digits.
std::string PrintOptionsText(const PrintOptions& options);

// Options that are only offered while another one is ticked.
struct PrintOptionEnables {
    bool ryodorakuTexts = false;         // with "单经络能量辨证"
    bool compoundPrescriptions = false;  // with "医方建议-经络配穴"
    bool compensatedValues = false;      // with "经络测量数据资料"
    bool subjectBlockKind = false;       // "完整" / "简易" with "受测者资料"
    bool headerSpaceControls = false;    // "第一页" / "每一页", spinner, display, unit
};
PrintOptionEnables EnablesOf(const PrintOptions& options);

// Header space spinner: with centimetres it counts millimetres 0 ... 102, with inches
// tenths of an inch 0 ... 40.
int HeaderSpaceSpinMaximum(HeaderSpaceUnit unit);
// Spinner position for a header space in millimetres (rounded, within the range).
int HeaderSpaceSpinPosition(double millimetres, HeaderSpaceUnit unit);
// Millimetres of a spinner position: tenths of an inch are 2.54 mm each.
double HeaderSpaceMillimetres(int position, HeaderSpaceUnit unit);
// The display beside the spinner: mm / 10 or mm / 25.4 as "%3.1f".
std::string HeaderSpaceDisplay(double millimetres, HeaderSpaceUnit unit);
// Unit names "公分" and "英吋".
std::string_view HeaderSpaceUnitName(HeaderSpaceUnit unit);

}  // namespace olva
