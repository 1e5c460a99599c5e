#include "analysis/knowledge.h"

#include "model/pointindex.h"

namespace olva {
namespace {

int LevelOf(const EnergyIndices& e, int key) {
    switch (static_cast<Assessment>(key)) {
        case Assessment::kBodyEnergy:
            return e.EnergyLevel;
        case Assessment::kMentalStress:
            return e.UpperLowerLevel;
        case Assessment::kMusculoskeletal:
            return e.LeftRightLevel;
        case Assessment::kMetabolism:
            return e.YinYangLevel;
        case Assessment::kAutonomic:
            return e.AutonomicLevel;
    }
    return 0;
}

bool IsAssessmentKey(int key) {
    return key >= static_cast<int>(Assessment::kBodyEnergy) &&
           key <= static_cast<int>(Assessment::kAutonomic);
}

int StateOf(const EnergyIndices& e, int point) {
    return e.PointState[static_cast<std::size_t>(point - 1)];
}

}  // namespace

std::string DecodeKnowledgeText(std::string_view stored) {
    std::string text;
    text.reserve(stored.size());
    for (std::size_t i = 0; i < stored.size(); ++i) {
        if (stored[i] != '\r') {
            text += stored[i];
            continue;
        }
        text += '\n';
        if (i + 1 < stored.size() && stored[i + 1] == '\n') ++i;
    }
    return text;
}

bool BothHigh(const EnergyIndices& e, int m) {
    return StateOf(e, LeftPoint(m)) > 0 && StateOf(e, RightPoint(m)) > 0;
}

bool BothLow(const EnergyIndices& e, int m) {
    return StateOf(e, LeftPoint(m)) < 0 && StateOf(e, RightPoint(m)) < 0;
}

AnalysisPanels AnalysisTexts(KnowledgeTable& table, const ListEntry& entry,
                             const EnergyIndices& indices) {
    AnalysisPanels panels;
    PanelLines& main = panels.main;
    table.Find(entry.key);
    if (IsAssessmentKey(entry.key)) {
        const int level = LevelOf(indices, entry.key);
        main.push_back(table.Text("DtMA1"));
        main.emplace_back();
        if (level == 0) {
            main.push_back(table.Text("DtMA2"));
        } else if (level > 0) {
            main.push_back(table.Text("DtMH1"));
        } else {
            main.push_back(table.Text("DtML1"));
            if (entry.key == static_cast<int>(Assessment::kBodyEnergy) && level == -3) {
                main.emplace_back();
                main.emplace_back(SpecialLowEnergyText());
            }
        }
        return panels;
    }
    if (entry.key < 1 || entry.key > kMeridianCount) return panels;
    main.emplace_back(entry.text);
    main.emplace_back();
    main.push_back(table.Text("DtMA2"));
    main.emplace_back();
    main.push_back(table.Text("DtMA1"));
    main.emplace_back();
    if (BothHigh(indices, entry.key)) {
        main.push_back(table.Text("DtMH1"));
        panels.second.push_back(table.Text("DtMH5"));
    } else if (BothLow(indices, entry.key)) {
        main.push_back(table.Text("DtML1"));
        panels.second.push_back(table.Text("DtML5"));
    }
    return panels;
}

PanelLines FoodTexts(KnowledgeTable& table, int m, const EnergyIndices& indices) {
    PanelLines lines;
    if (m < 1 || m > kMeridianCount) return lines;
    table.Find(m);
    lines.push_back(table.Text("DtMA3"));
    lines.emplace_back();
    if (BothHigh(indices, m)) {
        lines.push_back(table.Text("DtMH4"));
    } else if (BothLow(indices, m)) {
        lines.push_back(table.Text("DtML4"));
    }
    return lines;
}

PanelLines PrescriptionTexts(KnowledgeTable& table, int m, const EnergyIndices& indices) {
    PanelLines lines;
    if (m < 1 || m > kMeridianCount) return lines;
    table.Find(m);
    if (BothHigh(indices, m)) {
        lines = {table.Text("DtMH3"), "", table.Text("DtMH2")};
    } else if (BothLow(indices, m)) {
        lines = {table.Text("DtML3"), "", table.Text("DtML2")};
    }
    return lines;
}

bool KnowledgeRows::Find(int mkey) {
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        if (rows_[i].MKEY == mkey) {
            current_ = static_cast<int>(i);
            return true;
        }
    }
    return false;
}

std::string KnowledgeRows::Text(std::string_view field) const {
    if (current_ < 0) return {};
    const auto& texts = rows_[static_cast<std::size_t>(current_)].texts;
    const auto it = texts.find(field);
    return it == texts.end() ? std::string() : DecodeKnowledgeText(it->second);
}

std::string KnowledgeRows::Picture() const {
    return current_ < 0 ? std::string() : rows_[static_cast<std::size_t>(current_)].picture;
}

}  // namespace olva
