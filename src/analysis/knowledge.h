#pragma once
// The knowledge base's texts as the analysis uses them: the fields of a row of OVMTDB, the
// decoding of a stored text, and the lines an entry of the analysis, food and prescription
// lists shows. The table itself is reached through KnowledgeTable, so the look-ups run
// without a database.

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/assessmenttexts.h"
#include "analysis/energyindices.h"

namespace olva {

// The text fields of a row, in the order olva-cli prints them.
inline constexpr std::array<std::string_view, 21> kKnowledgeTextFields = {
    "DtEA1",  "DtEA2", "DtEA3", "DtEA4", "DtEA5", "DtPot1", "DtPot2",
    "DtPot3", "DtMA1", "DtMA2", "DtMA3", "DtMH1", "DtMH2",  "DtMH3",
    "DtMH4",  "DtMH5", "DtML1", "DtML2", "DtML3", "DtML4",  "DtML5"};
// The picture of a meridian row (a byte block).
inline constexpr std::string_view kKnowledgePictureField = "DtGpM";
// Keys of the rows: 1 ... 12 the meridians, 13 ... 17 the five assessments.
inline constexpr int kKnowledgeRowCount = 17;

// Texts are stored as plain UTF-8. The decoding gives every line end as "\n", whether the
// text was kept with "\r\n" or "\r"; everything else is shown as stored.
std::string DecodeKnowledgeText(std::string_view stored);

// The knowledge table, standing on one row at a time.
class KnowledgeTable {
public:
    virtual ~KnowledgeTable() = default;
    // Moves to the row whose MKEY equals the key. Without such a row the table stays where
    // it was (the previous row's texts are shown again) and false is returned.
    virtual bool Find(int mkey) = 0;
    // The decoded text of a field of the current row; empty before any row was found.
    virtual std::string Text(std::string_view field) const = 0;
    // The bytes of the current row's picture; empty when it has none.
    virtual std::string Picture() const = 0;
};

// The lines a panel receives in order; an empty string is an empty line. A text of
// several lines is one entry, its line breaks kept.
using PanelLines = std::vector<std::string>;

struct AnalysisPanels {
    PanelLines main;    // "详细说明"
    PanelLines second;  // "良导络辨证"
};

// An entry of the analysis list: an assessment (keys 13 ... 17) or a meridian heading.
AnalysisPanels AnalysisTexts(KnowledgeTable& table, const ListEntry& entry,
                             const EnergyIndices& indices);
// The food entry and the prescription entry of meridian m.
PanelLines FoodTexts(KnowledgeTable& table, int m, const EnergyIndices& indices);
PanelLines PrescriptionTexts(KnowledgeTable& table, int m, const EnergyIndices& indices);

// Both points of meridian m above normal (both states positive), or both below.
bool BothHigh(const EnergyIndices& indices, int m);
bool BothLow(const EnergyIndices& indices, int m);

// Rows held in memory, texts as stored.
struct KnowledgeRow {
    int MKEY = 0;
    std::map<std::string, std::string, std::less<>> texts;  // field name -> stored text
    std::string picture;
};

class KnowledgeRows : public KnowledgeTable {
public:
    KnowledgeRows() = default;
    explicit KnowledgeRows(std::vector<KnowledgeRow> rows) : rows_(std::move(rows)) {}
    bool Find(int mkey) override;
    std::string Text(std::string_view field) const override;
    std::string Picture() const override;

private:
    std::vector<KnowledgeRow> rows_;
    int current_ = -1;
};

}  // namespace olva
