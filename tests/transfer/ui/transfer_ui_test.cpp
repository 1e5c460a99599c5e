// The transfer window and the backup window on the offscreen platform, over a main database
// in a temporary data folder.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <filesystem>
#include <memory>

#include "store/backups.h"
#include "store/database.h"
#include "store/schema.h"
#include "store/shippeddatabases.h"
#include "transfer/transfer.h"
#include "records/ui/backupwindow.h"
#include "transfer/ui/folderchooser.h"
#include "transfer/ui/transferwindow.h"
#include "support/scriptedmessages.h"

using namespace olva;
using namespace olva::records;
using namespace olva::transfer;
using namespace olva::store;
namespace fs = std::filesystem;

namespace {

using olva::test::ScriptedMessages;

// The temporary directory is declared first, so it exists before folder is built from its path;
// members are destroyed in reverse, so the database closes before the directory is removed.
struct Installation {
    QTemporaryDir dir;
    fs::path folder;
    std::unique_ptr<Database> db;

    Installation() : folder(dir.path().toStdString()) {
        WriteShippedDatabases(folder);
        fs::copy_file(folder / kTemplateFile, folder / kMainFile);
        db = std::make_unique<Database>(folder / kMainFile, OpenMode::kSharedReadWrite);
    }
    // All inserts share one transaction. Each call adds programme P1 with one detail row, then for
    // each subject i a customer A(100+i) with a fixed address and one measurement row.
    void AddRows(int subjects) {
        Transaction tx(*db);
        db->Execute("INSERT INTO OvPro (ProNo, ProName, PrtFG) VALUES ('P1', '肩颈调理', 0)");
        db->Execute("INSERT INTO OvPrDt (ProNo, ProSubN, ProFlg, PrtFG) VALUES ('P1', '条件', 1, 0)");
        for (int i = 0; i < subjects; ++i) {
            Statement s(*db, "INSERT INTO OvCust (CustNo, Name, Addr, PrtFG) VALUES (?1, ?2, '北京', 0)");
            s.Bind(1, "A" + std::to_string(100 + i)).Bind(2, "张" + std::to_string(i)).Run();
            Statement m(*db, "INSERT INTO OvData (CustNo, MeDate, ME1, PrtFG) VALUES (?1, 45000.5, 20, 0)");
            m.Bind(1, "A" + std::to_string(100 + i)).Run();
        }
        tx.Commit();
    }
    // Counts through the installation's own handle, so it sees what the window committed.
    int Count(const char* table) {
        Statement s(*db, std::string("SELECT count(*) FROM ") + table);
        s.Step();
        return static_cast<int>(s.ColumnInteger(0));
    }
};

// The window is declared last, so it is destroyed before the messages, tones and pump counter that
// its callbacks capture through this.
struct Window {
    ScriptedMessages messages;
    std::vector<int> tones;
    int pumps = 0;
    std::unique_ptr<TransferWindow> window;

    explicit Window(Installation& at) {
        window = std::make_unique<TransferWindow>(
            TransferContext{*at.db, at.folder, messages,
                            [this](olva::ToneKind k) { tones.push_back(static_cast<int>(k)); },
                            [this] {
                                // Counts each pump and processes pending events, so long actions
                                // can be shown to have yielded.
                                ++pumps;
                                QApplication::processEvents();
                            }});
        // The window must be shown for the isVisible checks in the tests to mean anything.
        window->show();
    }
};

}  // namespace

class TransferUiTest : public QObject {
    Q_OBJECT
private slots:
    void opensWithNothingTickedAndTheExportPage();
    void buttonsFollowTheBoxesThePageAndTheFileList();
    void exportsAndImportsThroughTheWindow();
    void aLockedDatabaseEndsTheActionWithAMessage();
    void backupWindowBacksUpAndRestores();
    void placesListRemovableMediaFirstThenHome();
    void treesStartAtHome();
};

// USB sticks head the list by their labels, the home folder follows, then the other
// volumes; kernel file systems are left out. A folder belongs to the deepest place that
// holds it.
void TransferUiTest::placesListRemovableMediaFirstThenHome() {
    // The list mixes a plain root, a kernel file system, a home mount, a labelled stick, an
    // unlabelled stick under /run/media, and an EFI partition.
    const std::vector<MountedVolume> volumes = {
        {"/", "", "ext4"},
        {"/proc", "", "proc"},
        {"/home", "home", "ext4"},
        {"/media/lin/KINGSTON", "KINGSTON", "vfat"},
        {"/run/media/lin/5E2A-11F0", "", "exfat"},
        {"/boot/efi", "", "vfat"},
    };
    const std::vector<FolderPlace> places = FolderPlaces(volumes, "/home/lin");
    QStringList roots;
    for (const FolderPlace& p : places) roots << p.root;
    // Removable volumes come first in their given order, then the home folder, then the other
    // volumes; /proc is absent.
    QCOMPARE(roots, QStringList({"/media/lin/KINGSTON", "/run/media/lin/5E2A-11F0", "/home/lin",
                                 "/", "/home", "/boot/efi"}));
    QCOMPARE(places[0].text, QString("可移除磁盘 KINGSTON  (/media/lin/KINGSTON)"));
    // With no label, the stick is named by the last component of its mount path.
    QCOMPARE(places[1].text, QString("可移除磁盘 5E2A-11F0  (/run/media/lin/5E2A-11F0)"));
    QVERIFY(places[2].text.startsWith("个人文件夹"));

    struct Case {
        const char* folder;
        const char* root;
    };
    const Case cases[] = {
        {"/home/lin/records", "/home/lin"}, {"/home/lin", "/home/lin"},
        {"/home/linda", "/home"},           {"/media/lin/KINGSTON/olva", "/media/lin/KINGSTON"},
        {"/usr/share", "/"},
    };
    for (const Case& c : cases) {
        const int place = PlaceOf(places, c.folder);
        QVERIFY2(place >= 0, c.folder);
        QCOMPARE(places[static_cast<std::size_t>(place)].root, QString(c.root));
    }
    // An empty place list gives -1.
    QCOMPARE(PlaceOf({}, "/home"), -1);
}

void TransferUiTest::treesStartAtHome() {
    Installation at;
    Window w(at);
    TransferWindow& t = *w.window;
    // Both choosers start at the home folder, and their volume lists select the home place.
    for (FolderChooser* chooser : {t.Destination(), t.Source()}) {
        QCOMPARE(chooser->Folder(), QDir::homePath());
        QCOMPARE(chooser->Volumes()->currentData().toString(), QDir::homePath());
    }
}

void TransferUiTest::opensWithNothingTickedAndTheExportPage() {
    Installation at;
    at.AddRows(2);
    Window w(at);
    TransferWindow& t = *w.window;
    QCOMPARE(t.windowTitle(), QString("档案资料导入/导出作业"));
    for (QCheckBox* box : {t.ExportProgrammes(), t.ExportCases(), t.ImportProgrammes(), t.ImportCases()}) {
        QVERIFY(!box->isChecked());
    }
    QVERIFY(t.AppendMode()->isChecked());
    QVERIFY(t.ProgrammeList()->isHidden());
    QVERIFY(t.SubjectCount()->isHidden());
    // Counts are right-aligned in six characters inside brackets, and are filled in even while
    // hidden.
    QCOMPARE(t.SubjectCount()->text(), QString("[     2]"));
    QCOMPARE(t.ProgrammeCount()->text(), QString("[     1]"));
    QCOMPARE(t.StatusLine()->text(), QString(kExportStatus));
    QVERIFY(!t.ExportAction()->isEnabled());
    QVERIFY(!t.ImportAction()->isEnabled());
    QCOMPARE(t.Progress()->maximum(), kTransferProgressUnits);
    // Column 2 of the subject list shows the address.
    QCOMPARE(t.SubjectList()->model()->rowCount(), 2);
    QCOMPARE(t.SubjectList()->model()->data(t.SubjectList()->model()->index(0, 2)).toString(),
             QString("北京"));
}

void TransferUiTest::buttonsFollowTheBoxesThePageAndTheFileList() {
    Installation at;
    Window w(at);
    TransferWindow& t = *w.window;
    // Ticking export cases shows the subject list and count and enables export only.
    t.ExportCases()->setChecked(true);
    QVERIFY(t.SubjectList()->isVisible());
    QVERIFY(t.SubjectCount()->isVisible());
    QVERIFY(t.ExportAction()->isEnabled());
    QVERIFY(!t.ImportAction()->isEnabled());

    // On the import page with nothing ticked, both actions are off.
    t.ShowPage(TransferWindow::kImportPage);
    QCOMPARE(t.StatusLine()->text(), QString(kImportStatus));
    QVERIFY(!t.ExportAction()->isEnabled());
    QVERIFY(!t.ImportAction()->isEnabled());
    QTemporaryDir empty;
    t.Source()->SetFolder(empty.path());
    t.ImportProgrammes()->setChecked(true);
    // A folder with no transfer file keeps import disabled even with a box ticked.
    QVERIFY2(!t.ImportAction()->isEnabled(), "no transfer file in the folder");
    QCOMPARE(t.Source()->ChosenLabel()->text(), QDir::toNativeSeparators(empty.path()));
    // Switching pages enables import whatever the file list holds.
    t.ShowPage(TransferWindow::kExportPage);
    t.ShowPage(TransferWindow::kImportPage);
    QVERIFY(t.ImportAction()->isEnabled());

    // Creating an empty transfer file and setting the folder again refreshes the list to one
    // entry, which re-enables import.
    QFile file(empty.filePath(kTransferFile));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    t.Source()->SetFolder(empty.path());
    QCOMPARE(t.Files()->count(), 1);
    QVERIFY(t.ImportAction()->isEnabled());
    // Unticking the only content box disables import again.
    t.ImportProgrammes()->setChecked(false);
    QVERIFY(!t.ImportAction()->isEnabled());
}

void TransferUiTest::exportsAndImportsThroughTheWindow() {
    Installation from;
    from.AddRows(30);
    Installation to;
    QTemporaryDir stick;
    {
        Window w(from);
        TransferWindow& t = *w.window;
        // These values are captured while the done message shows: the progress is at its maximum
        // and leaving is blocked.
        int shownProgress = -1;
        bool leaveDuring = true;
        w.messages.onShow = [&](int, const std::string& text) {
            if (text == kExportDone) {
                shownProgress = t.Progress()->value();
                leaveDuring = t.LeaveAction()->isEnabled();
            }
        };
        t.ExportProgrammes()->setChecked(true);
        t.ExportCases()->setChecked(true);
        t.Destination()->SetFolder(stick.path());
        // Five rows per step over 30 subjects forces many steps, each pumping events, hence more
        // than six pumps.
        t.Session().SetRowsPerStep(5);
        t.ExportAction()->trigger();
        QCOMPARE(w.messages.shown.back().second, std::string(kExportDone));
        QCOMPARE(shownProgress, kTransferProgressUnits);
        QVERIFY(!leaveDuring);
        QVERIFY(t.LeaveAction()->isEnabled());
        // Once the message is dismissed, the progress resets to 0 and leaving is allowed again.
        QCOMPARE(t.Progress()->value(), 0);
        QVERIFY(w.pumps > 6);
        QVERIFY(QFile::exists(stick.filePath(kTransferFile)));
    }
    Window w(to);
    TransferWindow& t = *w.window;
    t.ShowPage(TransferWindow::kImportPage);
    t.Source()->SetFolder(stick.path());
    t.ImportCases()->setChecked(true);
    t.ImportProgrammes()->setChecked(true);
    t.ReplaceMode()->setChecked(true);
    QVERIFY(t.ImportAction()->isEnabled());
    t.ImportAction()->trigger();
    // Replace mode asks first, so the question is the first message shown and the done notice is
    // the last.
    QCOMPARE(w.messages.shown.front().second, std::string(kReplaceQuestion));
    QCOMPARE(w.messages.shown.back().second, std::string(kReplaceDone));
    QCOMPARE(to.Count("OvCust"), 30);
    QCOMPARE(to.Count("OvData"), 30);
    QCOMPARE(to.Count("OvPrDt"), 1);
    t.ShowPage(TransferWindow::kExportPage);
    // The export page's subject count reflects the 30 imported subjects.
    QCOMPARE(t.SubjectCount()->text(), QString("[    30]"));
    // Leaving puts the data folder back as the current folder.
    t.LeaveAction()->trigger();
    QVERIFY(!t.isVisible());
    // The current folder is compared with the canonical form of the data folder.
    QCOMPARE(fs::path(QDir::currentPath().toStdString()), fs::canonical(to.folder));
}

void TransferUiTest::aLockedDatabaseEndsTheActionWithAMessage() {
    Installation at;
    at.AddRows(3);
    QTemporaryDir stick;
    {
        Window source(at);
        source.window->ExportCases()->setChecked(true);
        source.window->Destination()->SetFolder(stick.path());
        source.window->ExportAction()->trigger();
        QCOMPARE(source.messages.shown.back().second, std::string(kExportDone));
    }
    // A second connection holds an exclusive transaction, so the window cannot read its lists when
    // it opens and says so at the important level.
    Database other(at.folder / kMainFile, OpenMode::kSharedReadWrite);
    other.Execute("BEGIN EXCLUSIVE");
    Window w(at);
    TransferWindow& t = *w.window;
    QVERIFY2(!w.messages.shown.empty(), "the lists could not be read: said so");
    QCOMPARE(w.messages.shown.back().first, int(kInformImportant));
    t.ShowPage(TransferWindow::kImportPage);
    t.Source()->SetFolder(stick.path());
    t.ImportCases()->setChecked(true);
    // The import fails under the lock with a nothing-imported message, and the window stays open
    // and able to leave.
    t.ImportAction()->trigger();
    QVERIFY2(w.messages.shown.back().second.find("没有汇入任何资料") != std::string::npos,
             w.messages.shown.back().second.c_str());
    QVERIFY(t.isVisible());
    QVERIFY(t.LeaveAction()->isEnabled());
    other.Execute("ROLLBACK");
    // After the rollback, the same import succeeds in append mode, adding the three exported
    // customers to make six.
    t.ImportAction()->trigger();
    QCOMPARE(w.messages.shown.back().second, std::string(kAppendDone));
    QCOMPARE(at.Count("OvCust"), 6);
}

void TransferUiTest::backupWindowBacksUpAndRestores() {
    Installation at;
    at.AddRows(2);
    ScriptedMessages messages;
    bool restored = false;
    // The clock is a day number with a fraction: .25 of a day is 6:00, which the restore question
    // shows.
    double now = 46000.25;
    // The context holds the database, the folder, the messages, no tone callback, a callback that
    // marks the restore, and the clock.
    BackupWindow window({*at.db, at.folder, messages, {}, [&] { restored = true; },
                         [&] { return now; }});
    window.show();
    QCOMPARE(window.List()->rowCount(), 0);
    QVERIFY(!window.RestoreButton()->isEnabled());
    // A manual backup adds one row marked as manual, and the status line names the file.
    window.BackupButton()->click();
    QCOMPARE(window.List()->rowCount(), 1);
    QCOMPARE(window.List()->item(0, 2)->text(), QString("手动"));
    QVERIFY(window.StatusLine()->text().contains("olva6_"));

    at.AddRows(1);
    QCOMPARE(at.Count("OvCust"), 3);
    // Answering no to the question leaves the three customers in place.
    messages.answers = {false};
    window.RestoreButton()->click();
    QCOMPARE(messages.shown.back().first, int(kAskAttention));
    // The question names the backup by date, time and kind: one day may hold several.
    const QString question = QString::fromStdString(messages.shown.back().second);
    QVERIFY2(question.contains("6:00") && question.contains("的手动备份还原数据库吗"),
             qPrintable(question));
    QCOMPARE(at.Count("OvCust"), 3);
    // The clock moves on 0.01 day, about 14.4 minutes, before the restore is retried.
    now += 0.01;
    window.List()->selectRow(0);
    window.RestoreButton()->click();
    // The restore brings back the two-customer state, runs the restore callback, and adds a
    // pre-restore backup that sorts first.
    QCOMPARE(at.Count("OvCust"), 2);
    QVERIFY(restored);
    QVERIFY(messages.shown.back().second.find("已还原") != std::string::npos);
    QCOMPARE(window.List()->rowCount(), 2);
    QCOMPARE(window.List()->item(0, 2)->text(), QString("还原前"));
}

int main(int argc, char** argv) {
    // The offscreen platform is set only when none is given, so the tests run without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TransferUiTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "transfer_ui_test.moc"
