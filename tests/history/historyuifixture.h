#pragma once
// Sample data for the history window: a main database in a file (so that a second
// connection can hold it as another program would) with a subject of ten visits of both
// potentials, one with a single visit, one with none, and the window's context over them.

#include <QDir>
#include <QTemporaryDir>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "history/ui/historyentry.h"
#include "model/datetime.h"
#include "records/measurementstore.h"
#include "store/schema.h"
#include "records/subjectedit.h"
#include "support/scriptedmessages.h"

namespace olva::test {

struct HistorySample {
    QTemporaryDir folder;
    std::string path = QDir(folder.path()).filePath("olva6.mdb").toStdString();
    std::unique_ptr<store::Database> db = store::Database::Create(path);
    std::unique_ptr<store::Database> other;
    CoefficientTable coefficients = BuiltInCoefficients();
    DisplayOrder order = TableOrder();
    Settings settings = DefaultSettings("2026-12-12");
    ScriptedMessages messages;
    std::vector<int> tones;
    std::vector<std::int64_t> opened;
    double now = EncodeDateTime({2026, 12, 12, 10, 30, 0});

    history::HistoryContext Context(const std::string& number, bool canOpen = true) {
        history::HistoryContext c{
            *db,
            number,
            coefficients,
            order,
            settings.user.reportHeader,
            messages,
            [this](olva::ToneKind t) { tones.push_back(static_cast<int>(t)); },
            {},
            {},
            [this] { return now; }};
        if (canOpen) c.openVisit = [this](std::int64_t key) { opened.push_back(key); };
        return c;
    }

    // H2001 王小明: ten visits over a year, every third of high potential, the energy
    // falling and recovering; H2002 李芳: one visit; H2003 张伟: none (one incomplete).
    HistorySample() {
        store::CreateSchema(*db, store::FileLayout::kMain);
        settings.user.reportHeader.reportTitle = "青松中医诊所 经络能量检测";
        settings.user.reportHeader.userLine1 = "北京市海淀区中关村大街 27 号";
        settings.user.reportHeader.userLine2 = "电话 010-65550100";
        const char* names[3] = {"王小明", "李芳", "张伟"};
        const int visits[3] = {10, 1, 1};
        for (int s = 0; s < 3; ++s) {
            records::SubjectFields f;
            f.CustNo = "H" + std::to_string(2001 + s);
            f.Name = names[s];
            f.Sex = s != 1;
            f.DBirth = EncodeDate(1962 + 9 * s, 4, 21);
            f.Addr = "北京市朝阳区建国路 88 号";
            f.Tel = "010-65551234";
            const auto subject = records::ReadSubject(*db, records::AddSubject(*db, f).rowKey);
            for (int v = 0; v < visits[s]; ++v) {
                MeasurementRecord r;
                r.MeDate = EncodeDateTime({2025, 11, 3, 9, 15, 0}) + 37 * v + (v % 3) * 4 + 0.02 * v;
                r.MeVota = v % 3 == 2;
                const double level = (r.MeVota ? 70 : 38) + 12 * std::sin(v * 0.8) + 2 * s;
                for (int p = 0; p < kPointCount; ++p) {
                    r.ME[p] = level + ((p * 7 + v * 3) % 13) - 6 + (p == 5 + v % 4 ? 18 : 0);
                    r.Quality[p] = 85 + 0.1 * v + p % 3;  // each visit its own scores
                }
                if (s == 2) r.ME[3] = 0;
                CurrentSubject ignored;
                records::StoreMeasurement(*db, subject, r, ignored);
            }
        }
    }

    void Lock() {
        other = std::make_unique<store::Database>(path, store::OpenMode::kSharedReadWrite);
        other->Execute("BEGIN EXCLUSIVE");
    }
    void Unlock() {
        other->Execute("ROLLBACK");
        other.reset();
    }
};

}  // namespace olva::test
