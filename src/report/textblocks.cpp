#include "report/textblocks.h"

#include "model/pointindex.h"

namespace olva {

namespace {

std::string Field(KnowledgeTexts* knowledge, int key, std::string_view field) {
    return knowledge != nullptr ? knowledge->Text(key, field) : std::string();
}

}  // namespace

int AssessmentLevel(const EnergyIndices& e, int key) {
    switch (key) {
        case 13: return e.EnergyLevel;
        case 14: return e.UpperLowerLevel;
        case 15: return e.LeftRightLevel;
        case 16: return e.YinYangLevel;
        case 17: return e.AutonomicLevel;
        default: return 0;
    }
}

int BothSides(const EnergyIndices& e, int m) {
    const int left = e.PointState[LeftPoint(m) - 1];
    const int right = e.PointState[RightPoint(m) - 1];
    if (left > 0 && right > 0) return 1;
    if (left < 0 && right < 0) return -1;
    return 0;
}

TextBlocks AssessmentBlocks(const ListEntry& entry, const EnergyIndices& e, bool detailed,
                            bool ryodoraku, KnowledgeTexts* kb) {
    TextBlocks b;
    const int key = entry.key;
    if (key >= 13 && key <= 17) {
        const int v = AssessmentLevel(e, key);
        if (detailed) b.main.push_back(Field(kb, key, "DtMA1"));
        if (key == 13 && v < 0 && e.EnergyLevel == -3) {
            b.main.emplace_back();
            b.main.emplace_back(SpecialLowEnergyText());
        }
        b.second.push_back(Field(kb, key, v == 0 ? "DtMA2" : v > 0 ? "DtMH1" : "DtML1"));
        return b;
    }
    if (key < 1 || key > 12) return b;
    if (detailed) {
        b.main = {Field(kb, key, "DtMA2"), "", Field(kb, key, "DtMA1"), ""};
    }
    const int both = BothSides(e, key);
    if (both != 0) {
        b.second.push_back(Field(kb, key, both > 0 ? "DtMH1" : "DtML1"));
        if (ryodoraku) {
            b.second.emplace_back();
            b.second.push_back(Field(kb, key, both > 0 ? "DtMH5" : "DtML5"));
        }
    }
    return b;
}

TextBlocks DietBlocks(const ListEntry& entry, const EnergyIndices& e, bool detailed,
                      KnowledgeTexts* kb) {
    TextBlocks b;
    const int key = entry.key;
    if (key < 1 || key > 12) return b;
    b.main.push_back(Field(kb, key, "DtMA3"));
    const int both = BothSides(e, key);
    if (detailed && both != 0) b.second.push_back(Field(kb, key, both > 0 ? "DtMH4" : "DtML4"));
    return b;
}

std::vector<std::string> PrescriptionBlock(const ListEntry& entry, const EnergyIndices& e,
                                           bool compound, KnowledgeTexts* kb) {
    std::vector<std::string> block;
    const int key = entry.key;
    if (key < 1 || key > 12) return block;
    const int both = BothSides(e, key);
    if (both == 0) return block;
    block.push_back(Field(kb, key, both > 0 ? "DtMH3" : "DtML3"));
    if (compound) {
        block.emplace_back();
        block.push_back(Field(kb, key, both > 0 ? "DtMH2" : "DtML2"));
    }
    return block;
}

}  // namespace olva
