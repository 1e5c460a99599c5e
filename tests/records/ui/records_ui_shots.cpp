// Pictures of the records window, the save window and the subject editor over sample
// data: records_ui_shots <folder>. Not a test; run it to look at the windows.

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <memory>

#include "model/datetime.h"
#include "records/measurementstore.h"
#include "store/schema.h"
#include "records/subjectedit.h"
#include "records/ui/recordswindow.h"
#include "records/ui/savemeasurementwindow.h"
#include "records/ui/subjecteditwindow.h"
#include "support/shots.h"

using namespace olva;
using namespace olva::records;
using namespace olva::store;

// Fills an in-memory main database with twelve sample subjects and their measurements, then opens
// the records window, the save window and the subject editor over it. A picture of each is saved
// into the folder named by the first argument, or into the working folder when none is given.
// Every window reads one fixed now, and the records and save windows share a RecordsContext whose
// history and CSV callbacks do nothing. The shared SubjectSortState is changed between windows, so
// each later window opens with the sort set just before it.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QString folder = argc > 1 ? argv[1] : ".";
    QDir().mkpath(folder);
    auto db = Database::InMemory();
    CreateSchema(*db, FileLayout::kMain);
    const char* names[] = {"王小明", "李芳", "张伟", "刘静", "陈强", "杨丽", "黄磊", "赵敏",
                           "吴洋", "周娜", "O'Brien", "50%_test"};
    double now = EncodeDateTime({2026, 12, 12, 10, 30, 0});
    std::int64_t chosen = 0;
    // Subject 2 is remembered in chosen and gets six measurements; every other subject gets i % 3
    // of them, so some have none. The birth date is 0 whenever i % 4 == 3, and Sex is false only
    // when i % 3 == 1.
    for (int i = 0; i < 12; ++i) {
        SubjectFields f;
        f.CustNo = "A" + std::to_string(1001 + i);
        f.Name = names[i];
        f.Sex = i % 3 != 1;
        f.DBirth = i % 4 == 3 ? 0 : EncodeDate(1950 + 3 * i, 1 + i % 12, 3 + i);
        f.Tel = "010-6" + std::to_string(5550100 + i * 37);
        f.Tel2 = "139" + std::to_string(10000000 + i * 4321);
        f.Addr = "北京市海淀区中关村大街" + std::to_string(10 + i) + "号";
        f.EMail = "user" + std::to_string(i) + "@example.com";
        f.Memo = "高血压病史，注意睡眠。";
        std::int64_t key = AddSubject(*db, f).rowKey;
        if (i == 2) chosen = key;
        for (int m = 0; m < (i == 2 ? 6 : i % 3); ++m) {
            MeasurementRecord r;
            // The offset 0.3 * i stays below the 30 step between measurements, so no two
            // measurements share a date.
            r.MeDate = now - 30 * m - 0.3 * i;
            r.MeVota = m % 2 == 1;
            // Each value lies between 25 and 84.5: the modulo gives 0 to 59, and odd points add
            // 0.5.
            for (int p = 0; p < kPointCount; ++p) r.ME[p] = 25 + (p * 7 + m * 13 + i) % 60 + 0.5 * (p % 2);
            r.MEMO1 = "肩颈酸痛，建议按摩风池穴。\n第" + std::to_string(m + 1) + "次复诊。";
            CurrentSubject ignored;
            StoreMeasurement(*db, ReadSubject(*db, key), r, ignored);
        }
    }
    MeasurementRecord record;
    record.MeDate = now;
    CurrentSubject subject;
    // A1003 is subject 2's number (1001 + 2), so the records window opens on chosen.
    subject.CustNo = "A1003";
    SubjectSortState sort;
    SilentMessages messages(false);
    RecordsContext context{*db, record, subject, sort, messages, TableOrder(), {}, [now] { return now; }, {}};
    context.openHistory = [](const std::string&, const auto&) {};
    context.writeMeasurementsCsv = [](std::ostream&, const SubjectRecord*) { return 0; };

    RecordsWindow records(context, RecordsOpener::kMainWindow);
    records.ButtonAt(RecordsWindow::kValues)->click();
    test::SaveShot(records, folder + "/records_window.png");
    records.Measurements()->setFocus();
    QApplication::processEvents();
    records.grab().save(folder + "/records_window_measurements_focused.png");
    records.close();

    // Sorted on a narrow column: the sort mark beside the header text.
    sort.Set(3);
    {
        RecordsWindow sorted(context, RecordsOpener::kMainWindow);
        test::SaveShot(sorted, folder + "/records_window_sorted_by_sex.png");
        sorted.close();
    }

    sort.Set(-4);
    CurrentSubject none;
    // none has no number, so this save window starts with no subject chosen; saveChosen below uses
    // context instead and starts on A1003.
    RecordsContext saveContext{*db, record, none, sort, messages, TableOrder(), {}, [now] { return now; }, {}};
    SaveMeasurementWindow save(saveContext);
    test::SaveShot(save, folder + "/save_window_no_subject.png");
    save.close();
    SaveMeasurementWindow saveChosen(context);
    test::SaveShot(saveChosen, folder + "/save_window.png");
    saveChosen.close();

    SubjectEditWindow edit({*db, messages, {}, [now] { return now; }}, SubjectEditMode::kEdit,
                           chosen, true);
    test::SaveShot(edit, folder + "/subject_edit.png");
    SubjectEditWindow add({*db, messages, {}, [now] { return now; }},
                          SubjectEditMode::kAddFromSave, 0, false);
    test::SaveShot(add, folder + "/subject_add.png");
    return 0;
}
