#pragma once
// Sample data for the comparison windows: a database with two subjects and their stored
// measurements, the current measurement of a third one, and the contexts over them.

#include <memory>
#include <string>

#include "compare/ui/comparecontext.h"
#include "model/datetime.h"
#include "records/measurementstore.h"
#include "store/schema.h"
#include "records/subjectedit.h"
#include "support/scriptedmessages.h"

namespace olva::test {

struct CompareSample {
    std::unique_ptr<store::Database> db = store::Database::InMemory();
    MeasurementRecord record;
    CurrentSubject subject;
    records::SubjectSortState sort;
    ScriptedMessages messages;
    std::vector<int> tones;
    double now = EncodeDateTime({2026, 12, 12, 10, 30, 0});
    records::RecordsContext records{
        *db,
        record,
        subject,
        sort,
        messages,
        TableOrder(),
        [this](olva::ToneKind t) { tones.push_back(static_cast<int>(t)); },
        [this] { return now; },
        {}};
    compare::CompareContext context{records, BuiltInCoefficients(), "青松中医诊所",
                                    "北京市海淀区中关村大街 27 号  电话 010-65550100"};

    // B2001 王小明 with three measurements (a high one, a low one, one of a high potential),
    // B2002 李芳 with three more.
    CompareSample() {
        store::CreateSchema(*db, store::FileLayout::kMain);
        const char* names[2] = {"王小明", "李芳"};
        for (int s = 0; s < 2; ++s) {
            records::SubjectFields f;
            f.CustNo = "B" + std::to_string(2001 + s);
            f.Name = names[s];
            f.Sex = s == 0;
            f.DBirth = EncodeDate(1960 + 10 * s, 5, 17);
            const std::int64_t key = records::AddSubject(*db, f).rowKey;
            for (int m = 0; m < 3; ++m) {
                MeasurementRecord r;
                r.MeDate = now - 14 * (m + 1) - 0.1 * s - 0.01 * m;
                r.MeVota = m == 2;
                for (int p = 0; p < kPointCount; ++p) {
                    r.ME[p] = 30 + 10 * m + 5 * s + (p * 7 + m * 13 + s * 5) % 35;
                }
                CurrentSubject ignored;
                records::StoreMeasurement(*db, records::ReadSubject(*db, key), r, ignored);
            }
        }
        // The current measurement: a third subject, freshly measured, not stored.
        subject.CustNo = "B2001";
        subject.Name = "王小明";
        record.MeDate = now;
        record.ME = {48, 95, 40, 52, 45, 20, 47, 60, 42, 50, 12, 44,
                     55, 100, 38, 43, 30, 49, 53, 70, 41, 46, 28, 70};
    }
};

}  // namespace olva::test
