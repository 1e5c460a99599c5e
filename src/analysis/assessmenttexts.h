#pragma once
// Fixed texts of the five graded assessments and the meridian lists built from one
// analysis. Every text is static; the views stay valid for the whole run.

#include <string_view>
#include <vector>

#include "analysis/energyindices.h"

namespace olva {

// The five assessments by their knowledge-base key.
enum class Assessment : int {
    kBodyEnergy = 13,       // EnergyLevel
    kMentalStress = 14,     // UpperLowerLevel
    kMusculoskeletal = 15,  // LeftRightLevel
    kMetabolism = 16,       // YinYangLevel
    kAutonomic = 17,        // AutonomicLevel (0 ... 3)
};

// Graded text of an assessment at a level; a level outside its range is clamped.
std::string_view LevelText(Assessment assessment, int level);
// List entry of an assessment, e.g. "   身体能量状况" (three leading blanks).
std::string_view AssessmentEntry(Assessment assessment);
// Normal range printed beside an assessment's value: its level-0 band, e.g. "(30 - 64)".
std::string_view NormalRangeText(Assessment assessment, bool male);
// "正常", "注意" or "警告".
std::string_view MeridianStateText(MeridianState state);
// Shown after the low text of the body-energy item when EnergyLevel is -3.
std::string_view SpecialLowEnergyText();

// Headings of meridian m (1 ... 12): "【肺经异常辨证】", "【肺经异常食疗】", "【肺经异常】".
std::string_view AnalysisHeading(int m);
std::string_view FoodHeading(int m);
std::string_view PrescriptionHeading(int m);

struct ListEntry {
    std::string_view text;
    int key;  // knowledge-base key: 13 ... 17 for assessments, m for a meridian
    friend bool operator==(const ListEntry&, const ListEntry&) = default;
};

// Fills the five level texts of `indices` from its levels.
void ChooseLevelTexts(EnergyIndices& indices);

// The five assessments, then the analysis headings of meridians whose left and right
// point states are both non-zero (whatever their signs), in meridian-table order.
std::vector<ListEntry> AnalysisList(const EnergyIndices& indices);
// Food headings of the same meridians.
std::vector<ListEntry> FoodList(const EnergyIndices& indices);
// Prescription headings of meridians whose two point states are both negative or both
// positive.
std::vector<ListEntry> PrescriptionList(const EnergyIndices& indices);

}  // namespace olva
