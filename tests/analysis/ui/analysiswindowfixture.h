#pragma once
// A fresh in-memory main database with a subject and measurements, and everything else
// the analysis window needs, for its tests and its pictures.

#include <memory>
#include <string>
#include <vector>

#include "analysis/knowledge.h"
#include "analysis/ui/analysiscontext.h"
#include "store/schema.h"
#include "samplemeasurements.h"
#include "support/scriptedmessages.h"

namespace olva::test {

using RecordingMessages = ScriptedMessages;

inline const double kWindowNow = EncodeDateTime({2026, 6, 1, 9, 0, 0});

struct AnalysisWindowFixture {
    AnalysisWindowFixture() : meridians(MeridianConfig{kCoefficientNone, {}, kOrderTable, {}}) {}

    // Makes the stored row the current measurement of its subject.
    void MakeCurrent(std::int64_t subjectKey, std::int64_t mkey) {
        const records::SubjectRecord s = records::ReadSubject(*data.db, subjectKey);
        for (const records::MeasurementRow& row : records::ListMeasurements(*data.db, s.CustNo)) {
            if (row.MKEY == mkey) records::LoadMeasurement(s, row, record, subject);
        }
    }

    AnalysisContext& Context() {
        context = std::make_unique<AnalysisContext>(AnalysisContext{
            *data.db, record, subject, settings.analysis, settings.user.reportHeader, meridians,
            choices, messages,
            [this](olva::ToneKind kind) { tones.push_back(static_cast<int>(kind)); },
            [] { return kWindowNow; },
            [this](const AnalysisOptions& kept) {
                settings.analysis = kept;
                ++settingsSaved;
            },
            OLVA_CHART_PICTURE_FOLDER});
        context->knowledge = knowledge.get();
        return *context;
    }

    // A knowledge base whose texts name their row and field ("1:DtMA2"), for the rows given
    // (all 17 when none are), used by the next Context().
    void UseKnowledge(std::vector<int> keys = {}) {
        if (keys.empty()) {
            for (int k = 1; k <= kKnowledgeRowCount; ++k) keys.push_back(k);
        }
        knowledge = store::Database::InMemory();
        store::CreateSchema(*knowledge, store::FileLayout::kKnowledge);
        for (int key : keys) {
            store::Statement insert(*knowledge, "INSERT INTO OVMTDB (MKEY) VALUES (?1)");
            insert.Bind(1, key).Run();
            for (std::string_view field : kKnowledgeTextFields) {
                store::Statement set(*knowledge, "UPDATE OVMTDB SET " + std::string(field) +
                                                       " = ?1 WHERE MKEY = ?2");
                set.Bind(1, std::to_string(key) + ":" + std::string(field)).Bind(2, key).Run();
            }
        }
    }

    SampleDatabase data;
    MeasurementRecord record;
    CurrentSubject subject;
    Settings settings;
    MeridianModel meridians;
    AnalysisChoices choices;
    RecordingMessages messages;
    std::vector<int> tones;
    int settingsSaved = 0;
    std::unique_ptr<store::Database> knowledge;
    std::unique_ptr<AnalysisContext> context;
};

}  // namespace olva::test
