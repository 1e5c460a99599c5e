// The records windows on a laptop screen: the records window, the save window, the subject
// editor, the manual entry window, the transfer window and the backup window each open
// within the screen's free area with every control in reach.

#include <QTemporaryDir>
#include <QtTest>
#include <filesystem>

#include "model/datetime.h"
#include "records/measurementstore.h"
#include "store/schema.h"
#include "store/shippeddatabases.h"
#include "records/subjectedit.h"
#include "records/ui/backupwindow.h"
#include "records/ui/manualentrywindow.h"
#include "records/ui/recordswindow.h"
#include "records/ui/savemeasurementwindow.h"
#include "records/ui/subjecteditwindow.h"
#include "transfer/ui/transferwindow.h"
#include "support/screenfit.h"
#include "support/scriptedmessages.h"

using namespace olva;
using namespace olva::records;
using namespace olva::transfer;
using namespace olva::store;
namespace fs = std::filesystem;

namespace {

// Builds each records-related window over a small data set and checks, through OLVA_VERIFY_FITS,
// that it opens within the screen's free area. Fixture serves the records, save, subject-editor
// and manual-entry windows with an in-memory main database holding one subject and one stored
// measurement, plus a pending record joined to them by a RecordsContext. DataFolder serves the
// transfer and backup windows with a temporary folder holding the shipped databases and a main
// database file copied from the template. Each slot builds its own fixture, so no two windows
// share data.
const double kNow = EncodeDateTime({2026, 6, 1, 9, 0, 0});

struct Fixture {
    // Runs after every member initialiser, so db already holds the in-memory database. The stored
    // measurement is dated 3 before kNow and the pending record is dated kNow, which gives the
    // windows one history row besides the unsaved values.
    Fixture() {
        CreateSchema(*db, FileLayout::kMain);
        SubjectFields f;
        f.CustNo = "P001";
        f.Name = "王小明";
        f.Sex = true;
        const std::int64_t key = AddSubject(*db, f).rowKey;
        MeasurementRecord r;
        r.MeDate = kNow - 3;
        r.ME.fill(45);
        CurrentSubject ignored;
        StoreMeasurement(*db, ReadSubject(*db, key), r, ignored);
        record.ME.fill(50);
        record.MeDate = kNow;
    }
    std::unique_ptr<Database> db = Database::InMemory();
    MeasurementRecord record;
    CurrentSubject subject;
    SubjectSortState sort;
    test::ScriptedMessages messages;
    // Declared last so that each reference it binds points at a member that is already built; its
    // clock always returns kNow.
    RecordsContext context{*db, record, subject, sort, messages, TableOrder(), [](ToneKind) {},
                           [] { return kNow; }, {}};
};

// A data folder with the shipped databases and a main database made from the template.
struct DataFolder {
    // copy_file throws if the main file already exists, and the fresh temporary folder rules that
    // out.
    DataFolder() {
        WriteShippedDatabases(folder);
        fs::copy_file(folder / kTemplateFile, folder / kMainFile);
        db = std::make_unique<Database>(folder / kMainFile, OpenMode::kSharedReadWrite);
    }
    QTemporaryDir dir;
    fs::path folder = dir.path().toStdString();
    std::unique_ptr<Database> db;
    test::ScriptedMessages messages;
};

}  // namespace

class RecordsFitTest : public QObject {
    Q_OBJECT
private slots:
    void recordsWindowFits() {
        Fixture f;
        RecordsWindow w(f.context, RecordsOpener::kMainWindow);
        OLVA_VERIFY_FITS(w);
    }
    void saveWindowFits() {
        Fixture f;
        SaveMeasurementWindow w(f.context);
        OLVA_VERIFY_FITS(w);
    }
    void subjectEditorFits() {
        Fixture f;
        SubjectEditWindow w({*f.db, f.messages, {}, [] { return kNow; }}, SubjectEditMode::kAddFromRecords,
                            0, true);
        OLVA_VERIFY_FITS(w);
    }
    void manualEntryFits() {
        Fixture f;
        ManualEntryWindow w({f.messages, TableOrder(), [] { return kNow; }, [] {}}, f.record);
        OLVA_VERIFY_FITS(w);
    }
    void transferWindowFits() {
        DataFolder d;
        TransferWindow w({*d.db, d.folder, d.messages, {}, {}});
        OLVA_VERIFY_FITS(w);
    }
    void backupWindowFits() {
        DataFolder d;
        BackupWindow w({*d.db, d.folder, d.messages, {}, {}, {}});
        OLVA_VERIFY_FITS(w);
    }
};

QTEST_MAIN(RecordsFitTest)
#include "records_fit_test.moc"
