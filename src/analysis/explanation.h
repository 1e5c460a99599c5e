#pragma once
// What the meridian explanation browser shows of one meridian: its list entry, the eight
// attribute fields and the text panels of its pages, all from the knowledge base.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/knowledge.h"

namespace olva {

// Entry m of the list "经络名称": m as "%2d", ". ", the channel, two blanks, the short name
// (" 1. 手太阴  肺经").
std::string ExplanationListEntry(int m);

struct ExplanationAttribute {
    std::string_view label;  // "表里属性:"
    std::string_view field;  // "DtEA1"
};
inline constexpr std::array<ExplanationAttribute, 8> kExplanationAttributes = {{
    {"表里属性:", "DtEA1"},
    {"表里经络:", "DtEA2"},
    {"天干属性:", "DtEA3"},
    {"五行属性:", "DtEA4"},
    {"子午流注:", "DtEA5"},
    {"测 定 点:", "DtPot1"},
    {"抑 制 点:", "DtPot2"},
    {"兴 奋 点:", "DtPot3"},
}};

// The five pages; the first shows the picture, the others text panels.
inline constexpr int kExplanationPageCount = 5;
inline constexpr std::array<std::string_view, kExplanationPageCount> kExplanationPages = {
    "经络图例", "经络资料", "良导络资料", "医方资料", "养生资料"};
inline constexpr std::string_view kExplanationStatus =
    "请至 [经络名称] 栏中,点选需要查询的经络数据";

struct MeridianExplanation {
    std::array<std::string, kExplanationAttributes.size()> attributes;
    std::string picture;  // the picture's bytes; empty when the row has none
    // Panels of pages 2 ... 5, top to bottom: pages[0] is "经络资料".
    std::array<std::vector<PanelLines>, kExplanationPageCount - 1> pages;
};

// Finds the row of meridian m and reads everything shown of it. Without such a row the
// table stays where it was, so the previous meridian's texts are shown again.
MeridianExplanation ExplainMeridian(KnowledgeTable& table, int m);

}  // namespace olva
