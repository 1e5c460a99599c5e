// The records window's "趋势分析" and "导出CSV" on the offscreen platform, over a main
// database in a temporary folder, with the program's own CSV export behind the hook.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "history/measurementcsv.h"
#include "model/datetime.h"
#include "records/measurementstore.h"
#include "store/schema.h"
#include "records/subjectedit.h"
#include "records/ui/recordswindow.h"
#include "records/ui/subjectlistwidget.h"
#include "support/scriptedmessages.h"

using namespace olva;
using namespace olva::records;
using namespace olva::store;

namespace {

using Scope = RecordsWindow::CsvScope;

// A fixed clock value that the context's clock hook returns, so the suggested CSV names end in
// 20260601 whenever the test runs.
const double kNow = EncodeDateTime({2026, 6, 1, 9, 0, 0});

struct Fixture {
    Fixture() {
        // The main database lives in the temporary folder; csvCancelledWritesNothing relies on it
        // being that folder's only file.
        path = QDir(folder.path()).filePath("olva6.mdb").toStdString();
        db = Database::Create(path);
        CreateSchema(*db, FileLayout::kMain);
        context = std::make_unique<RecordsContext>(RecordsContext{
            *db, record, subject, sort, messages, TableOrder(), {}, [] { return kNow; }, {}});
        context->openHistory = [this](const std::string& number, const auto&) {
            histories.push_back(number);
        };
        // The CSV hook goes through the program's own history writer with the built-in
        // coefficients, so the tests check real export output.
        context->writeMeasurementsCsv = [this](std::ostream& out, const SubjectRecord* s) {
            return history::WriteMeasurementsCsv(out, *db, BuiltInCoefficients(), s);
        };
    }
    std::int64_t AddSubject(const std::string& number, const std::string& name) {
        SubjectFields f;
        f.CustNo = number;
        f.Name = name;
        return records::AddSubject(*db, f).rowKey;
    }
    void AddMeasurement(std::int64_t subjectKey, double date) {
        MeasurementRecord r;
        r.MeDate = date;
        // Every ME value is 30, which the CSV test then finds as ",30.0," in the first data row.
        r.ME.fill(30);
        CurrentSubject ignored;
        StoreMeasurement(*db, ReadSubject(*db, subjectKey), r, ignored);
    }
    // Holds the database the way another program would.
    void Lock() {
        // A second connection on the same file takes an exclusive transaction; the test releases
        // it with ROLLBACK and by resetting `other`.
        other = std::make_unique<Database>(path, OpenMode::kSharedReadWrite);
        other->Execute("BEGIN EXCLUSIVE");
    }
    QString File(const QString& name) const { return QDir(folder.path()).filePath(name); }
    static QByteArray Bytes(const QString& file) {
        QFile in(file);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }
    static QStringList Lines(const QString& file) {
        // Lines are split on CRLF and empty parts are dropped, so a trailing line break adds no
        // entry and the count is the header plus the data rows.
        return QString::fromUtf8(Bytes(file)).split("\r\n", Qt::SkipEmptyParts);
    }

    QTemporaryDir folder;
    std::filesystem::path path;
    std::unique_ptr<Database> db;
    std::unique_ptr<Database> other;
    MeasurementRecord record;
    CurrentSubject subject;
    SubjectSortState sort;
    test::ScriptedMessages messages;
    std::unique_ptr<RecordsContext> context;
    std::vector<std::string> histories;
};

}  // namespace

class RecordsActionsUiTest : public QObject {
    Q_OBJECT
private slots:
    void historyButtonFollowsTheSubjectOnDisplay();
    void historyGetsTheNumberAsStored();
    void csvOfTheSubjectOrOfEveryoneThroughTheChosenFile();
    void csvWithoutASubjectOnDisplayOffersOnlyEveryone();
    void csvCancelledWritesNothing();
    void csvOnALockedDatabaseEndsWithTheMessage();
};

// Each case builds a fresh fixture: the history button needs both a subject on display and its
// hook, while CSV export needs only its hook.
void RecordsActionsUiTest::historyButtonFollowsTheSubjectOnDisplay() {
    struct Case {
        const char* what;
        bool subject;
        bool historyHook;
        bool csvHook;
        bool history;
        bool csv;
    } cases[] = {
        {"subject and hooks", true, true, true, true, true},
        {"no subject", false, true, true, false, true},
        {"no history hook", true, false, true, false, true},
        {"no CSV hook", true, true, false, true, false},
    };
    for (const Case& c : cases) {
        Fixture f;
        if (c.subject) f.AddSubject("A1", "甲");
        if (!c.historyHook) f.context->openHistory = {};
        if (!c.csvHook) f.context->writeMeasurementsCsv = {};
        RecordsWindow w(*f.context, RecordsOpener::kMainWindow);
        QVERIFY(w.Opened());
        QVERIFY2(w.ButtonAt(RecordsWindow::kHistory)->isEnabled() == c.history, c.what);
        QVERIFY2(w.ButtonAt(RecordsWindow::kExportCsv)->isEnabled() == c.csv, c.what);
        // Neither waits for a list's focus.
        w.show();
        w.SubjectListFocused();
        QVERIFY2(w.ButtonAt(RecordsWindow::kHistory)->isEnabled() == c.history, c.what);
        w.MeasurementListFocused();
        QVERIFY2(w.ButtonAt(RecordsWindow::kHistory)->isEnabled() == c.history, c.what);
    }
    // Deleting the only subject leaves nothing on display.
    Fixture f;
    f.AddSubject("A1", "甲");
    RecordsWindow w(*f.context, RecordsOpener::kMainWindow);
    w.show();
    QVERIFY(w.ButtonAt(RecordsWindow::kHistory)->isEnabled());
    w.SubjectListFocused();
    // Once the last subject is deleted, history turns off but CSV stays on, because exporting
    // everyone needs no subject.
    w.DeleteSubject();
    QVERIFY(!w.ButtonAt(RecordsWindow::kHistory)->isEnabled());
    QVERIFY(w.ButtonAt(RecordsWindow::kExportCsv)->isEnabled());
}

void RecordsActionsUiTest::historyGetsTheNumberAsStored() {
    Fixture f;
    f.AddSubject("A1", "甲");
    f.AddSubject("b2 x", "乙");
    // "B2" is set as the current subject, but the hook must receive the stored number "b2 x".
    f.subject.CustNo = "B2";
    RecordsWindow w(*f.context, RecordsOpener::kMainWindow);
    w.ButtonAt(RecordsWindow::kHistory)->click();
    f.subject.CustNo.clear();
    // Clearing the current number and moving the list to row 0, then telling the session, makes
    // the second click follow the row, so the hook receives "A1".
    w.Subjects()->List().SetCurrentRow(0);
    w.Session().SubjectMoved();
    w.ButtonAt(RecordsWindow::kHistory)->click();
    QCOMPARE(f.histories, (std::vector<std::string>{"b2 x", "A1"}));
    QVERIFY(!w.Loaded());
}

void RecordsActionsUiTest::csvOfTheSubjectOrOfEveryoneThroughTheChosenFile() {
    Fixture f;
    // The name holds a comma and quotes so that both the CSV quoting and the file-name cleanup are
    // exercised.
    const std::int64_t a = f.AddSubject("A1", "甲, \"乙\"");
    // A whole day number plus a quarter day; the expected first row shows this as
    // 2023-03-15T06:00:00.
    f.AddMeasurement(a, 45000.25);
    f.AddMeasurement(a, 45100.5);
    f.AddMeasurement(f.AddSubject("B2", "丙"), 45200);
    f.subject.CustNo = "A1";
    RecordsWindow w(*f.context, RecordsOpener::kMainWindow);
    struct Case {
        Scope scope;
        const char* file;
        QString suggestedName;
        int rows;
    } cases[] = {
        {Scope::kSubject, "a1.csv", "A1_甲, _乙__20260601.csv", 2},
        {Scope::kAll, "all.csv", "全部受测者_20260601.csv", 3},
    };
    for (const Case& c : cases) {
        QString askedSubject;
        QString suggested;
        // The window asks the scope chooser first, passing the name and number of the subject on
        // display; the file chooser's path is then the export target.
        w.SetCsvScopeChooser([&](const QString& subject) {
            askedSubject = subject;
            return std::optional<Scope>(c.scope);
        });
        w.SetCsvFileChooser([&](const QString& s) {
            suggested = s;
            return f.File(c.file);
        });
        // Messages are cleared on each pass so that exactly one message per export is counted.
        f.messages.shown.clear();
        w.ButtonAt(RecordsWindow::kExportCsv)->click();
        QCOMPARE(askedSubject, QString("甲, \"乙\"（A1）"));
        QCOMPARE(QFileInfo(suggested).fileName(), c.suggestedName);
        const QStringList lines = Fixture::Lines(f.File(c.file));
        QCOMPARE(lines.size(), 1 + c.rows);
        // Output starts with the UTF-8 byte order mark, then the header.
        QVERIFY(Fixture::Bytes(f.File(c.file))
                    .startsWith("\xEF\xBB\xBF"
                                "编号,姓名,"));
        // In both scopes the first data row is A1's earliest measurement; the embedded quotes are
        // doubled and the name is quoted because of its comma.
        QVERIFY2(lines[1].startsWith("A1,\"甲, \"\"乙\"\"\",男,,2023-03-15T06:00:00,标准电位,"),
                 qPrintable(lines[1]));
        QVERIFY2(lines[1].contains(",30.0,"), qPrintable(lines[1]));
        QCOMPARE(f.messages.shown.size(), size_t(1));
        // The message kind is the one for success, unlike the kind checked in the locked-database
        // test.
        QCOMPARE(f.messages.shown[0].first, 4);
        QVERIFY(QString::fromStdString(f.messages.shown[0].second)
                    .startsWith(QString("已导出 %1 笔检测资料到：").arg(c.rows)));
    }
    // No ".part" file may be left next to the target after a successful export.
    QVERIFY(!QFile::exists(f.File("all.csv.part")));
}

void RecordsActionsUiTest::csvWithoutASubjectOnDisplayOffersOnlyEveryone() {
    Fixture f;
    RecordsWindow w(*f.context, RecordsOpener::kMainWindow);
    // A sentinel value: an empty value afterwards shows the scope chooser was called with no
    // subject to name.
    QString askedSubject = "not asked";
    int files = 0;
    w.SetCsvScopeChooser([&](const QString& subject) {
        askedSubject = subject;
        return std::optional<Scope>(Scope::kSubject);
    });
    w.SetCsvFileChooser([&](const QString&) {
        ++files;
        return f.File("x.csv");
    });
    w.ButtonAt(RecordsWindow::kExportCsv)->click();
    // Choosing the subject scope with no subject on display stops before any file is chosen.
    QCOMPARE(askedSubject, QString());
    QCOMPARE(files, 0);
    w.SetCsvScopeChooser([](const QString&) { return std::optional<Scope>(Scope::kAll); });
    w.ButtonAt(RecordsWindow::kExportCsv)->click();
    QCOMPARE(files, 1);
    // Everyone with no subjects gives a header line only, and the message reports 0 records.
    QCOMPARE(Fixture::Lines(f.File("x.csv")).size(), 1);
    QVERIFY(f.messages.shown.back().second.starts_with("已导出 0 笔"));
}

void RecordsActionsUiTest::csvCancelledWritesNothing() {
    struct Case {
        bool scopeChosen;
        QString file;
    } cases[] = {{false, "never asked"}, {true, ""}};
    for (const Case& c : cases) {
        Fixture f;
        f.AddSubject("A1", "甲");
        RecordsWindow w(*f.context, RecordsOpener::kMainWindow);
        w.SetCsvScopeChooser([&](const QString&) {
            return c.scopeChosen ? std::optional<Scope>(Scope::kAll) : std::nullopt;
        });
        w.SetCsvFileChooser([&](const QString&) { return c.file; });
        w.ButtonAt(RecordsWindow::kExportCsv)->click();
        QVERIFY(f.messages.shown.empty());
        // Neither cancellation creates a file or shows a message.
        QCOMPARE(QDir(f.folder.path()).entryList(QDir::Files), QStringList{"olva6.mdb"});
    }
}

// Another program holds the database: the export ends with the message, the window and
// the file that was there stay as they were.
void RecordsActionsUiTest::csvOnALockedDatabaseEndsWithTheMessage() {
    Fixture f;
    f.AddMeasurement(f.AddSubject("A1", "甲"), 45000);
    RecordsWindow w(*f.context, RecordsOpener::kMainWindow);
    w.show();
    {
        QFile old(f.File("old.csv"));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("before");
    }
    w.SetCsvScopeChooser([](const QString&) { return std::optional<Scope>(Scope::kAll); });
    w.SetCsvFileChooser([&](const QString&) { return f.File("old.csv"); });
    f.Lock();
    w.ButtonAt(RecordsWindow::kExportCsv)->click();
    QCOMPARE(f.messages.shown.size(), size_t(1));
    // A failure message mentions another program using the database; the existing file keeps its
    // content and no ".part" file remains.
    QCOMPARE(f.messages.shown[0].first, 6);
    const QString text = QString::fromStdString(f.messages.shown[0].second);
    QVERIFY2(text.contains("另一个程序使用"), qPrintable(text));
    QVERIFY(w.isVisible());
    QFile old(f.File("old.csv"));
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("before"));
    QVERIFY(!QFile::exists(f.File("old.csv.part")));
    // Releasing the lock lets the same export succeed, replacing "before" with a header and one
    // row.
    f.other->Execute("ROLLBACK");
    f.other.reset();
    w.ButtonAt(RecordsWindow::kExportCsv)->click();
    QCOMPARE(Fixture::Lines(f.File("old.csv")).size(), 2);
}

int main(int argc, char** argv) {
    // The offscreen platform is used unless QT_QPA_PLATFORM is already set, so the windows need no
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    RecordsActionsUiTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "recordsactions_ui_test.moc"
