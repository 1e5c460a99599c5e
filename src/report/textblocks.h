#pragma once
// Which knowledge texts go into each printed entry of the text pages: the main and the
// second block of an entry, as paragraphs ("" is an empty line) before line breaking.

#include <string>
#include <vector>

#include "analysis/assessmenttexts.h"
#include "analysis/energyindices.h"
#include "report/reportcontent.h"

namespace olva {

struct TextBlocks {
    std::vector<std::string> main;
    std::vector<std::string> second;
    friend bool operator==(const TextBlocks&, const TextBlocks&) = default;
};

// The level of an assessment key 13 ... 17: EnergyLevel, UpperLowerLevel, LeftRightLevel,
// YinYangLevel, AutonomicLevel.
int AssessmentLevel(const EnergyIndices& indices, int key);

// Both points of meridian m above (+1) or below (-1) normal, else 0.
int BothSides(const EnergyIndices& indices, int m);

// An entry of the analysis list ("单经络能量辨证").
TextBlocks AssessmentBlocks(const ListEntry& entry, const EnergyIndices& indices, bool detailed,
                            bool ryodoraku, KnowledgeTexts* knowledge);
// An entry of the food list ("养生食疗建议").
TextBlocks DietBlocks(const ListEntry& entry, const EnergyIndices& indices, bool detailed,
                      KnowledgeTexts* knowledge);
// An entry of the prescription list ("医方建议"): one block.
std::vector<std::string> PrescriptionBlock(const ListEntry& entry, const EnergyIndices& indices,
                                           bool compound, KnowledgeTexts* knowledge);

}  // namespace olva
