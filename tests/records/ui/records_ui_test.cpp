// The subject list panel, subject editor, save window and records window on the
// offscreen platform, over a fresh in-memory main database.

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <deque>
#include <memory>

#include "model/datetime.h"
#include "records/measurementstore.h"
#include "store/schema.h"
#include "records/subjectedit.h"
#include "records/ui/measurementtablemodel.h"
#include "records/ui/recordsentry.h"
#include "widgets/qtformat.h"
#include "records/ui/recordswindow.h"
#include "records/ui/savemeasurementwindow.h"
#include "records/ui/subjecteditwindow.h"
#include "records/ui/subjectlistwidget.h"
#include "records/ui/typeddateedit.h"
#include "records/ui/valuespanel.h"
#include "support/scriptedmessages.h"

using namespace olva;
using namespace olva::records;
using namespace olva::store;

namespace {

using olva::test::ScriptedMessages;

// Drives the records windows through their accessors and through synthetic Qt input on the
// offscreen platform, and checks what they show, what they store and which messages and tones they
// give. Fixture gives each test a fresh in-memory main database, helpers that add subjects and
// measurements, and a RecordsContext wired to a pending record, a current subject, a sort state,
// scripted messages and a tone recorder. LockableFixture keeps its database in a file, so a second
// connection can hold an exclusive lock on it. ScriptedMessages records each message as a kind and
// text pair and takes its replies from answers. The clock is fixed at kNow throughout, so the
// dates shown and stored are predictable.
const double kNow = EncodeDateTime({2026, 6, 1, 9, 0, 0});

// Types the text one character at a time, as a keyboard or input method would hand it in.
void TypeText(QWidget* widget, const QString& text) {
    // Each event carries one whole code point as its text, under Qt::Key_unknown, so a character
    // outside the basic plane arrives as a single event holding both surrogates. sendEvent
    // delivers each event before the next one is built.
    for (char32_t c : text.toUcs4()) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString::fromUcs4(&c, 1));
        QApplication::sendEvent(widget, &press);
    }
}

struct Fixture {
    // context is built in the body, after every member exists. Its tone callback captures this and
    // appends each tone as an int, so tests compare tones to vectors such as {1}. A Fixture must
    // therefore stay where it was constructed.
    Fixture() : db(Database::InMemory()) {
        CreateSchema(*db, FileLayout::kMain);
        context = std::make_unique<RecordsContext>(
            RecordsContext{*db,
                           record,
                           subject,
                           sort,
                           messages,
                           TableOrder(),
                           [this](olva::ToneKind k) { tones.push_back(static_cast<int>(k)); },
                           [] { return kNow; },
                           {}});
    }
    // Each subject's memo is set to 备注 followed by the name, which
    // recordsWindowOpensOnCurrentSubject reads back; a birth of 0 stores no birth date.
    std::int64_t AddSubject(const std::string& number, const std::string& name, bool male = true,
                            double birth = 0) {
        SubjectFields f;
        f.CustNo = number;
        f.Name = name;
        f.Sex = male;
        f.DBirth = birth;
        f.Memo = "备注 " + name;
        return records::AddSubject(*db, f).rowKey;
    }
    // Every point takes value except point 1, which is 0. MEMO1 is built with std::to_string, so a
    // value of 20 gives 处置 20.000000, which is the text the records window's memo box is compared
    // against.
    void AddMeasurement(std::int64_t subjectKey, double date, double value, bool high = false) {
        MeasurementRecord r;
        r.MeDate = date;
        r.MeVota = high;
        r.ME.fill(value);
        r.ME[1] = 0;
        r.MEMO1 = "处置 " + std::to_string(value);
        CurrentSubject ignored;
        StoreMeasurement(*db, ReadSubject(*db, subjectKey), r, ignored);
    }

    std::unique_ptr<Database> db;
    MeasurementRecord record;
    CurrentSubject subject;
    SubjectSortState sort;
    ScriptedMessages messages;
    std::vector<int> tones;
    std::unique_ptr<RecordsContext> context;
};

// A main database in a file, and a second connection that can hold it the way another
// program would (BEGIN EXCLUSIVE), then let it go.
struct LockableFixture {
    LockableFixture() {
        // folder is the first member declared, so the temporary directory already exists when the
        // file path is built from it.
        path = QDir(folder.path()).filePath("olva6.mdb").toStdString();
        db = Database::Create(path);
        CreateSchema(*db, FileLayout::kMain);
        context = std::make_unique<RecordsContext>(RecordsContext{
            *db, record, subject, sort, messages, TableOrder(), {}, [] { return kNow; }, {}});
        SubjectFields f;
        f.CustNo = "L1";
        f.Name = "林";
        key = AddSubject(*db, f).rowKey;
        record.MeDate = kNow;
        record.ME.fill(42);
    }
    // The second connection holds the lock until Unlock; meanwhile the tests expect the windows'
    // statements on db to fail with the engine's database is locked text.
    void Lock() {
        other = std::make_unique<Database>(path, OpenMode::kSharedReadWrite);
        other->Execute("BEGIN EXCLUSIVE");
    }
    // Must follow Lock, because other is null otherwise. ROLLBACK ends the exclusive transaction
    // without changes, and reset closes the second connection.
    void Unlock() {
        other->Execute("ROLLBACK");
        other.reset();
    }
    // Counts every OvData row through the test's own connection, so a failed store can be told
    // apart from a stored one.
    int StoredRows() {
        Statement s(*db, "SELECT count(*) FROM OvData");
        s.Step();
        return static_cast<int>(s.ColumnInteger(0));
    }
    // The last message: kind 6, in Chinese, with the engine's text as a detail.
    void ExpectInUseMessage() {
        // On failure these macros return from this helper only; the failure is still recorded, but
        // the calling test goes on.
        QVERIFY(!messages.shown.empty());
        QCOMPARE(messages.shown.back().first, 6);
        const QString text = QString::fromStdString(messages.shown.back().second);
        QVERIFY2(text.contains("另一个程序使用"), qPrintable(text));
        QVERIFY2(text.contains("详细信息：database is locked"), qPrintable(text));
    }

    QTemporaryDir folder;
    std::filesystem::path path;
    std::unique_ptr<Database> db;
    std::unique_ptr<Database> other;
    MeasurementRecord record;
    CurrentSubject subject;
    SubjectSortState sort;
    ScriptedMessages messages;
    std::unique_ptr<RecordsContext> context;
    std::int64_t key = 0;
};

}  // namespace

// QTest runs each private slot below as its own test function; each one builds its own fixture.
class RecordsUiTest : public QObject {
    Q_OBJECT
private slots:
    void searchBoxFollowsTheSortColumn();
    void searchFindsAndMissesAndEnterSearches();
    void editorSaveButtonAndEnterKeys();
    void editorRefusesDuplicateAndPutsTheOldNumberBack();
    void editorAddsSubjectWithoutBirthDate();
    void editorWritesUntouchedFieldsBackExactly();
    void editorLimitsCountCharactersOfWhatIsTyped();
    void editorReadsBirthDatesAsTyped();
    void birthDateInAnyCommonFormAndTabLeavesTheField();
    void datePickerTakesADateTypedOverTheWholeText();
    void saveWindowWithoutCurrentSubjectChoosesNothing();
    void saveWindowFindsCurrentSubjectAndStores();
    void saveWindowDoubleClickAsksFirst();
    void saveWindowAddSubjectThenStore();
    void recordsWindowOpensOnCurrentSubject();
    void recordsWindowButtonsFollowFocus();
    void recordsWindowLoadAsksOnceFromMainWindow();
    void recordsWindowLoadFromMeasuringWindowNeverAsks();
    void recordsWindowDeletesMeasurementAndMovesLatestDate();
    void recordsWindowDeleteMeasurementNeedsMeasurementFocus();
    void recordsWindowDeletesTheOnlySubject();
    void recordsWindowValuesPanelInDisplayOrder();
    void recordsWindowKeepsItsSizeWhenPanelsAreShown();
    void listsKeepTheRowOnDisplayMarked();
    void measurementListColours();
    void recordsWindowStaysOpenAfterManualEntry();
    void recordsWindowOnALockedDatabase();
    void saveWindowOnALockedDatabase();
    void storeWhileTheDatabaseIsLockedKeepsTheMeasurement();
    void recordsWindowKeepsItsWidthWhenPanelsSwitch();
    void clickOnEmptySpaceKeepsTheCurrentSubject();
    void sortMarkLeavesRoomForEveryHeaderText();
};

// Clicking each header in turn shows that the search box is enabled only on columns 4, 7 and 2,
// and that the sample label appears only on column 4. The search button stays disabled throughout
// because nothing has been typed.
void RecordsUiTest::searchBoxFollowsTheSortColumn() {
    Fixture f;
    f.AddSubject("A1", "甲");
    SubjectList list(*f.db, f.sort);
    SubjectListWidget panel(list, [] { return kNow; });
    panel.Open();
    struct Case {
        int column;
        bool enabled;
        bool sample;
        SearchIcon icon;
    } cases[] = {
        {3, false, false, SearchIcon::kUnavailable}, {4, true, true, SearchIcon::kReady},
        {5, false, false, SearchIcon::kUnavailable}, {6, false, false, SearchIcon::kUnavailable},
        {7, true, false, SearchIcon::kReady},        {2, true, false, SearchIcon::kReady},
    };
    for (const Case& c : cases) {
        panel.ClickHeader(c.column);
        QCOMPARE(panel.SearchBox()->isEnabled(), c.enabled);
        QCOMPARE(panel.SearchButton()->isEnabled(), false);
        QCOMPARE(panel.SampleLabel()->isVisibleTo(&panel), c.sample);
        QCOMPARE(panel.Icon(), c.icon);
        QCOMPARE(panel.View()->horizontalHeader()->sortIndicatorSection(), c.column);
    }
    // The column-4 sample is built from the panel's clock: it carries the short date of kNow -
    // 5000, so it changes only if the clock does.
    panel.ClickHeader(4);
    QVERIFY(panel.SampleLabel()->text().startsWith("范例："));
    QVERIFY(panel.SampleLabel()->text().contains(
        ShortDateText(kNow - 5000)));
}

void RecordsUiTest::searchFindsAndMissesAndEnterSearches() {
    Fixture f;
    f.AddSubject("K1", "Wang%Wu");
    f.AddSubject("K2", "Wang!x");  // sorts first; a bare LIKE "Wang%" would find it
    f.AddSubject("K3", "李四");
    f.sort.Set(2);
    SubjectList list(*f.db, f.sort);
    SubjectListWidget panel(list, [] { return kNow; });
    panel.Open();
    QSignalSpy moved(&panel, &SubjectListWidget::CurrentChanged);
    // Lower-case input still reaches Wang%Wu, so matching ignores case and treats % as a plain
    // character. Return runs the same search as the button.
    QTest::keyClicks(panel.SearchBox(), "wang%");
    QVERIFY(panel.SearchButton()->isEnabled());
    QTest::keyClick(panel.SearchBox(), Qt::Key_Return);
    QCOMPARE(panel.Icon(), SearchIcon::kFound);
    QCOMPARE(list.Current()->CustNo, std::string("K1"));
    QCOMPARE(panel.View()->currentIndex().row(), list.CurrentRow());
    // One CurrentChanged signal for the one move to K1.
    QCOMPARE(moved.count(), 1);
    // A miss changes only the icon and leaves K1 current; the next keystroke sets the icon back to
    // ready.
    panel.SearchBox()->setText("赵");
    panel.RunSearch();
    QCOMPARE(panel.Icon(), SearchIcon::kNotFound);
    QCOMPARE(list.Current()->CustNo, std::string("K1"));
    QTest::keyClicks(panel.SearchBox(), "x");
    QCOMPARE(panel.Icon(), SearchIcon::kReady);
}

void RecordsUiTest::editorSaveButtonAndEnterKeys() {
    Fixture f;
    SubjectEditWindow w({*f.db, f.messages, {}, [] { return kNow; }},
                        SubjectEditMode::kAddFromRecords, 0, false);
    QCOMPARE(w.windowTitle(), QString("受测者资料新增"));
    QVERIFY(w.FemaleOption()->isChecked());
    QVERIFY(!w.SaveButton()->isEnabled());
    QVERIFY(!w.BirthBox()->isChecked());
    QVERIFY(!w.BirthPicker()->isEnabled());
    // Spaces alone keep Save disabled, so the number is judged with its blanks trimmed; adding 7
    // is enough to enable it.
    QTest::keyClicks(w.NumberInput(), "   ");
    QVERIFY(!w.SaveButton()->isEnabled());
    QTest::keyClicks(w.NumberInput(), "7");
    QVERIFY(w.SaveButton()->isEnabled());
    // Shown first so that setFocus and the key events reach a visible window.
    w.show();
    w.NameInput()->setFocus();
    // Return in the name field moves on and switches the birth date on; it does not save.
    QTest::keyClick(w.NameInput(), Qt::Key_Return);
    QVERIFY(w.BirthBox()->isChecked());
    QVERIFY(w.BirthPicker()->isEnabled());
    // Enter on the untouched default date means "no birth date after all".
    QTest::keyClick(w.BirthPicker(), Qt::Key_Return);
    QVERIFY(!w.BirthBox()->isChecked());
    QVERIFY(!w.BirthPicker()->isEnabled());
    QVERIFY(w.isVisible());  // Enter never saves
}

void RecordsUiTest::editorRefusesDuplicateAndPutsTheOldNumberBack() {
    Fixture f;
    f.AddSubject("A1", " 甲 ");
    std::int64_t b = f.AddSubject("B1", "乙");
    SubjectEditWindow w(
        {*f.db, f.messages, [&](olva::ToneKind k) { f.tones.push_back(static_cast<int>(k)); },
         [] { return kNow; }},
        SubjectEditMode::kEdit, b, true);
    QCOMPARE(w.windowTitle(), QString("受测者数据修改"));
    QCOMPARE(w.StatusLine()->text(), QString("修改受测者基本数据，确认后请将数据储存。"));
    // a1 differs from A1 only in case and is still refused, so numbers compare without regard to
    // case. The message quotes the other subject's name with its spaces kept, tone 1 plays once,
    // the box goes back to B1, and the stored row keeps B1.
    w.NumberInput()->setText("a1");
    w.Save();
    QCOMPARE(f.messages.shown.size(), size_t(1));
    QCOMPARE(f.messages.shown[0].first, 5);
    QCOMPARE(QString::fromStdString(f.messages.shown[0].second),
             QString("您所输入的受测者编号已经与姓名为\n[ 甲 ]\n重复!!请重新指定另一个编号。"));
    QCOMPARE(f.tones, std::vector<int>{1});
    QCOMPARE(w.NumberInput()->text(), QString("B1"));
    QCOMPARE(w.result(), int(QDialog::Rejected));
    QCOMPARE(ReadSubject(*f.db, b).CustNo, std::string("B1"));
}

void RecordsUiTest::editorAddsSubjectWithoutBirthDate() {
    Fixture f;
    SubjectEditWindow w({*f.db, f.messages, {}, [] { return kNow; }},
                        SubjectEditMode::kAddFromSave, 0, true);
    // The blanks around the number are trimmed and the quote is kept. The birth box stays
    // unchecked, so DBirth is stored as 0.
    w.NumberInput()->setText(" N'1 ");
    w.NameInput()->setText("新人");
    w.RemarksInput()->setPlainText("第一行\n第二行");
    w.Save();
    QVERIFY(w.Added());
    QCOMPARE(w.SavedNumber(), std::string("N'1"));
    SubjectRecord s = ReadSubject(*f.db, w.SavedKey());
    QCOMPARE(s.CustNo, std::string("N'1"));
    QCOMPARE(s.DBirth, 0.0);
    // With the last constructor argument true, the new subject is stored with Sex true; the editor
    // built with false in editorSaveButtonAndEnterKeys starts on the female option.
    QVERIFY(s.Sex);
    QCOMPARE(s.Memo, std::string("第一行\n第二行"));
}

void RecordsUiTest::editorWritesUntouchedFieldsBackExactly() {
    Fixture f;
    // Values the table allows but the editor's limits would not: written by another program.
    const std::string number = "\U0001F600\U0001F601\U0001F602\U0001F603\U0001F604"
                               "\U0001F605\U0001F606\U0001F607";
    const std::string name(50, 'N');
    const std::string address(100, 'A');
    // Plain SQL bypasses AddSubject, so Tel keeps its surrounding spaces and Memo keeps its CR LF
    // pair. The editor must write both back byte for byte.
    Statement put(*f.db, "INSERT INTO OvCust (CustNo, Name, Addr, Tel, Memo, Sex, PREMEA) "
                         "VALUES (?1, ?2, ?3, ' 12 ', 'a\r\nb', 1, 0)");
    put.Bind(1, number).Bind(2, name).Bind(3, address);
    put.Step();
    const std::int64_t key = f.db->LastInsertRowId();
    // One measurement under that number; the count afterwards shows the save left it attached to
    // the subject.
    f.AddMeasurement(key, kNow - 1, 30);
    SubjectEditWindow w({*f.db, f.messages, {}, [] { return kNow; }}, SubjectEditMode::kEdit, key,
                        true);
    QCOMPARE(w.NameInput()->text(), QString::fromStdString(name));  // shown whole
    // Save with no edits must show no message and must leave every field exactly as read.
    w.SaveButton()->click();
    QVERIFY(f.messages.shown.empty());
    const SubjectRecord s = ReadSubject(*f.db, key);
    QCOMPARE(s.CustNo, number);
    QCOMPARE(s.Name, name);
    QCOMPARE(s.Addr, address);
    QCOMPARE(s.Tel, std::string(" 12 "));
    QCOMPARE(s.Memo, std::string("a\r\nb"));
    QCOMPARE(CountMeasurements(*f.db, number), 1);
}

void RecordsUiTest::editorLimitsCountCharactersOfWhatIsTyped() {
    Fixture f;
    SubjectEditWindow w({*f.db, f.messages, {}, [] { return kNow; }},
                        SubjectEditMode::kAddFromRecords, 0, true);
    w.show();
    // 16 characters outside the basic plane (32 UTF-16 units): 15 are kept, none is cut.
    QString typed;
    for (int i = 0; i < 16; ++i) typed += QString::fromUcs4(U"\U0001F600");
    // TypeText hands each character in as one event, so the 15-character limit can stop at a whole
    // code point. The check on the last QChar below shows that no surrogate pair was split.
    TypeText(w.NumberInput(), typed);
    QCOMPARE(w.NumberInput()->text().toUcs4().size(), 15);
    QVERIFY(!w.NumberInput()->text().back().isHighSurrogate());
    // The name takes 20 characters.
    TypeText(w.NameInput(), QString(25, QChar(0x738B)));
    QCOMPARE(w.NameInput()->text(), QString(20, QChar(0x738B)));
    w.SaveButton()->click();
    QVERIFY(f.messages.shown.empty());
    const SubjectRecord s = ReadSubject(*f.db, w.SavedKey());
    // The stored number has the same 15 code points that were kept on screen.
    QCOMPARE(QString::fromStdString(s.CustNo).toUcs4().size(), 15);
}

void RecordsUiTest::editorReadsBirthDatesAsTyped() {
    struct Case {
        const char* typed;
        QDate expected;  // invalid: refused with a message
    };
    // Dates with or without leading zeros are read. A day that does not exist (February 30) and
    // month 13 are refused with one kind-5 message; the window stays open and DBirth stays 0.
    const Case cases[] = {
        {"1970/03/15", QDate(1970, 3, 15)}, {"1985/06/01", QDate(1985, 6, 1)},
        {"1985/6/1", QDate(1985, 6, 1)},    {"2001/02/30", QDate()},
        {"1970/13/01", QDate()},
    };
    for (const Case& c : cases) {
        Fixture f;
        const std::int64_t key = f.AddSubject("B1", "乙");
        SubjectEditWindow w({*f.db, f.messages, {}, [] { return kNow; }}, SubjectEditMode::kEdit,
                            key, true);
        w.show();
        w.BirthBox()->setChecked(true);
        w.BirthPicker()->setFocus();
        // Selecting all of the inner line edit makes the typed text replace the whole default date
        // instead of going into one section.
        w.BirthPicker()->findChild<QLineEdit*>()->selectAll();
        QTest::keyClicks(w.BirthPicker(), c.typed);
        w.SaveButton()->click();
        if (c.expected.isValid()) {
            QVERIFY2(f.messages.shown.empty(), c.typed);
            QCOMPARE(ToQDate(ReadSubject(*f.db, key).DBirth), c.expected);
        } else {
            QCOMPARE(f.messages.shown.size(), size_t(1));
            QCOMPARE(f.messages.shown[0].first, 5);
            QVERIFY(w.isVisible());
            QCOMPARE(ReadSubject(*f.db, key).DBirth, 0.0);
        }
    }
}

// As a new user types: the birth date in the form they are used to, Tab, the address.
// Each form is read as typed; a text that is no date stays as typed and is refused at Save;
// nothing typed after Tab goes into the date.
void RecordsUiTest::birthDateInAnyCommonFormAndTabLeavesTheField() {
    struct Case {
        QString typed;
        QDate expected;  // invalid: refused with a message
    };
    // Full-width digits and slashes, and the year, month and day characters, read as the same date
    // as the ASCII forms. 1975042 has only seven digits and is no date.
    const Case cases[] = {
        {"1975/4/20", QDate(1975, 4, 20)},
        {"1975-04-20", QDate(1975, 4, 20)},
        {"19750420", QDate(1975, 4, 20)},
        {"1975.04.20", QDate(1975, 4, 20)},
        {QString::fromUtf8("1975年4月20日"), QDate(1975, 4, 20)},
        {QString::fromUtf8("１９７５／４／２０"), QDate(1975, 4, 20)},
        {"1975/13/45", QDate()},
        {"1975042", QDate()},
    };
    for (const Case& c : cases) {
        Fixture f;
        const std::int64_t key = f.AddSubject("B1", "乙");
        SubjectEditWindow w({*f.db, f.messages, {}, [] { return kNow; }}, SubjectEditMode::kEdit,
                            key, true);
        w.show();
        // The window is made active so that Tab moves focus inside it and
        // QApplication::focusWidget reports the widget that Tab moved to.
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.BirthBox()->setChecked(true);
        w.BirthPicker()->setFocus();
        w.BirthPicker()->findChild<QLineEdit*>()->selectAll();
        TypeText(w.BirthPicker(), c.typed);
        QTest::keyClick(w.BirthPicker(), Qt::Key_Tab);
        const QString context = c.typed + " reads " + w.BirthPicker()->Text();
        QVERIFY2(QApplication::focusWidget() != w.BirthPicker() &&
                     !w.BirthPicker()->isAncestorOf(QApplication::focusWidget()),
                 qPrintable(context));
        // Typing into whatever took focus after Tab checks that the phone number lands outside the
        // picker; the picker's text must still read as checked below.
        QTest::keyClicks(QApplication::focusWidget(), "02-2712-3456");
        if (c.expected.isValid()) {
            // A valid date is shown again in the display locale's short format, whatever form was
            // typed. An invalid one keeps the exact typed text and is marked.
            QCOMPARE(w.BirthPicker()->Text(),
                     DisplayLocale().toString(c.expected, QLocale::ShortFormat));
            QVERIFY(!w.BirthPicker()->MarkedInvalid());
        } else {
            QCOMPARE(w.BirthPicker()->Text(), c.typed);
            QVERIFY(w.BirthPicker()->MarkedInvalid());
        }
        w.SaveButton()->click();
        if (c.expected.isValid()) {
            QVERIFY2(f.messages.shown.empty(), qPrintable(context));
            QCOMPARE(ToQDate(ReadSubject(*f.db, key).DBirth), c.expected);
        } else {
            QCOMPARE(f.messages.shown.size(), size_t(1));
            QCOMPARE(f.messages.shown[0].first, 5);
            // The refusal message quotes the text exactly as it was typed.
            QVERIFY(f.messages.shown[0].second.find(c.typed.toStdString()) != std::string::npos);
            QCOMPARE(ReadSubject(*f.db, key).DBirth, 0.0);
        }
    }
}

void RecordsUiTest::datePickerTakesADateTypedOverTheWholeText() {
    // A click somewhere in the picker, a selection made as a user makes it, and a date typed
    // over it: the picker reads exactly the text typed, whatever part the click landed in.
    enum class Select { kCtrlA, kShiftHome, kDoubleClickWord };
    struct Case {
        double clickAt;  // across the text, 0 left edge ... 1 right edge
        Select select;
        const char* typed;
        const char* reads;
    };
    const Case cases[] = {
        {0.05, Select::kCtrlA, "1980/05/17", "1980/05/17"},
        {0.5, Select::kCtrlA, "1980/05/17", "1980/05/17"},
        {0.85, Select::kCtrlA, "1980/05/17", "1980/05/17"},
        {0.85, Select::kCtrlA, "1985/6/1", "1985/6/1"},
        {0.05, Select::kShiftHome, "1980/05/17", "1980/05/17"},
        {0.85, Select::kShiftHome, "1980/05/17", "1980/05/17"},
        // Only the year replaced.
        {0.05, Select::kDoubleClickWord, "1980", "1980/12/13"},
    };
    for (const Case& c : cases) {
        QWidget top;
        auto* other = new QLineEdit(&top);
        auto* picker = new TypedDateEdit(&top);
        // A fixed geometry and a known date make clickAt land on a predictable part of the text.
        picker->setGeometry(0, 40, 200, 24);
        picker->setDate(QDate(2026, 12, 13));
        top.show();
        QVERIFY(QTest::qWaitForWindowExposed(&top));
        // Focus starts on the other line edit, so it is the click that brings focus into the
        // picker.
        other->setFocus();
        QLineEdit* line = picker->findChild<QLineEdit*>();
        // clickAt is a fraction of the line edit's width: with a width of 180, 0.85 gives x = 153.
        const QPoint at(int(line->width() * c.clickAt), line->height() / 2);
        QTest::mouseClick(line, Qt::LeftButton, {}, at);
        switch (c.select) {
            case Select::kCtrlA:
                QTest::keyClick(picker, Qt::Key_A, Qt::ControlModifier);
                break;
            case Select::kShiftHome:
                QTest::keyClick(picker, Qt::Key_End);
                QTest::keyClick(picker, Qt::Key_Home, Qt::ShiftModifier);
                break;
            // A double-click near the left edge selects only the year, so typing 1980 keeps the
            // month and day of the set date and gives 1980/12/13.
            case Select::kDoubleClickWord:
                QTest::mouseDClick(line, Qt::LeftButton, {}, at);
                break;
        }
        QTest::keyClicks(picker, c.typed);
        const QString context =
            QString("%1 typed after a click at %2 (selection %3)").arg(c.typed).arg(c.clickAt).arg(
                int(c.select));
        QVERIFY2(picker->Text() == c.reads, qPrintable(context + " reads " + picker->Text()));
        QVERIFY2(picker->TypedDate().has_value(), qPrintable(context));
        // The arrow keys still step a whole date from there.
        QTest::keyClick(picker, Qt::Key_Up);
        QVERIFY2(picker->TypedDate().has_value(),
                 qPrintable(context + " stepped to " + picker->Text()));
    }
}

void RecordsUiTest::saveWindowWithoutCurrentSubjectChoosesNothing() {
    Fixture f;
    f.AddSubject("S1", "甲");
    f.subject.Sex = false;
    // The current subject has no number but Sex false, and the SexLabel shows that sex before any
    // row is chosen.
    SaveMeasurementWindow w(*f.context);
    QCOMPARE(w.windowTitle(), QString("经络能量资料储存"));
    bool line = false;
    for (QLabel* label : w.findChildren<QLabel*>()) line |= label->text() == "将资料储存至本受测者中";
    QVERIFY(line);
    QVERIFY(!w.HasChosen());
    QVERIFY(!w.StoreButton()->isEnabled());
    QVERIFY(w.NumberLabel()->text().isEmpty());
    QCOMPARE(w.SexLabel()->text(), QString("女性"));
    // The count is right-aligned in six characters: five spaces, then 1.
    QCOMPARE(w.Panel()->CountLabel()->text(), QString("     1"));
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(w.Panel()->SearchBox()->hasFocus());
    QTableView* view = w.Panel()->View();
    // Clicking column 1 of row 0 chooses S1; the labels then follow that row and Store is enabled.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      view->visualRect(view->model()->index(0, 1)).center());
    QVERIFY(w.HasChosen());
    QVERIFY(w.StoreButton()->isEnabled());
    QCOMPARE(w.NumberLabel()->text(), QString("S1"));
    QCOMPARE(w.SexLabel()->text(), QString("男性"));
}

void RecordsUiTest::saveWindowFindsCurrentSubjectAndStores() {
    Fixture f;
    f.AddSubject("A1", "甲");
    std::int64_t key = f.AddSubject("Bb2", "乙", false, EncodeDate(1980, 2, 3));
    // bB2 still finds Bb2, so the lookup ignores case.
    f.subject.CustNo = "bB2";
    f.record.MeDate = kNow;
    f.record.ME.fill(33);
    SaveMeasurementWindow w(*f.context);
    QVERIFY(w.HasChosen());
    QVERIFY(w.StoreButton()->isEnabled());
    QCOMPARE(w.NameLabel()->text(), QString("乙"));
    QCOMPARE(w.BirthLabel()->text(),
             DisplayLocale().toString(QDate(1980, 2, 3), QLocale::ShortFormat));
    // After Store, MKEY is set, both record and subject take the stored spelling Bb2, and the
    // subject's PREMEA becomes the record's date, kNow.
    w.StoreButton()->click();
    QVERIFY(w.Stored());
    QVERIFY(f.record.MKEY > 0);
    QCOMPARE(f.record.CustNo, std::string("Bb2"));
    QCOMPARE(f.subject.CustNo, std::string("Bb2"));
    QCOMPARE(ReadSubject(*f.db, key).PREMEA, kNow);
}

void RecordsUiTest::saveWindowDoubleClickAsksFirst() {
    Fixture f;
    f.AddSubject("A1", "甲");
    f.subject.CustNo = "A1";
    SaveMeasurementWindow w(*f.context);
    // The first question gets false and nothing is stored; once the queued answers are used up,
    // the second double-click stores.
    f.messages.answers = {false};
    w.RowDoubleClicked();
    QCOMPARE(f.messages.shown.back().first, 1);
    QCOMPARE(QString::fromStdString(f.messages.shown.back().second),
             QString("您要将检测资料存于这个受测者资料中吗？"));
    QVERIFY(!w.Stored());
    QCOMPARE(CountMeasurements(*f.db, "A1"), 0);
    w.RowDoubleClicked();
    QVERIFY(w.Stored());
    QCOMPARE(CountMeasurements(*f.db, "A1"), 1);
}

void RecordsUiTest::saveWindowAddSubjectThenStore() {
    Fixture f;
    f.AddSubject("A1", "甲");
    SaveMeasurementWindow w(*f.context);
    // AddSubject opens the editor modally and blocks, so this timer is queued first and fills and
    // saves the editor from inside that modal loop. Afterwards the save window stores at once into
    // Z9 and tone 1 plays.
    QTimer::singleShot(0, [] {
        auto* editor = qobject_cast<SubjectEditWindow*>(QApplication::activeModalWidget());
        QVERIFY(editor);
        QCOMPARE(editor->windowTitle(), QString("受测者资料新增"));
        editor->NumberInput()->setText("Z9");
        editor->NameInput()->setText("新");
        editor->SaveButton()->click();
    });
    w.AddSubject();
    QCOMPARE(f.tones, std::vector<int>{1});
    QVERIFY(w.Stored());
    QCOMPARE(f.subject.CustNo, std::string("Z9"));
    QCOMPARE(CountMeasurements(*f.db, "Z9"), 1);
}

void RecordsUiTest::recordsWindowOpensOnCurrentSubject() {
    Fixture f;
    f.AddSubject("A1", "甲");
    std::int64_t b = f.AddSubject("B17", "乙");
    f.AddSubject("B2", "丙");
    f.AddMeasurement(b, 45000.5, 10);
    f.AddMeasurement(b, 45100.5, 20);
    // b1 is no subject's exact number, and the window opens on B17 rather than on B2.
    f.subject.CustNo = "b1";
    RecordsWindow w(*f.context, RecordsOpener::kMainWindow);
    QCOMPARE(w.windowTitle(), QString("经络能量资料处理"));
    QCOMPARE(w.Subjects()->List().Current()->CustNo, std::string("B17"));
    QCOMPARE(w.MeasurementModel()->rowCount(), 2);
    // Rows are listed newest first: 45100.5 comes before 45000.5.
    QCOMPARE(w.MeasurementModel()->Rows()[0].MeDate, 45100.5);
    // The total number of subjects, then the current subject's measurement count in brackets.
    QCOMPARE(w.CountLabel()->text(), QString("     3  -  [ 2 ]"));
    // Before any list has focus, only Values, Memo and Leave are enabled.
    for (int b2 = 0; b2 < RecordsWindow::kButtonCount; ++b2) {
        bool on = b2 == RecordsWindow::kValues || b2 == RecordsWindow::kMemo ||
                  b2 == RecordsWindow::kLeave;
        QCOMPARE(w.ButtonAt(RecordsWindow::Button(b2))->isEnabled(), on);
    }
    QVERIFY(!w.Values()->isVisibleTo(&w));
    QVERIFY(w.NotesPanel()->isVisibleTo(&w));
    QCOMPARE(w.SubjectMemo()->toPlainText(), QString("备注 乙"));
    // The memo box shows the newest measurement's MEMO1.
    QCOMPARE(w.MeasurementMemo()->toPlainText(), QString::fromStdString("处置 " + std::to_string(20.0)));
    // Moving to another subject lists its measurements.
    w.Subjects()->View()->setCurrentIndex(w.Subjects()->View()->model()->index(0, 1));
    QCOMPARE(w.MeasurementModel()->rowCount(), 0);
    QCOMPARE(w.CountLabel()->text(), QString("     3  -  [ 0 ]"));
}

void RecordsUiTest::recordsWindowButtonsFollowFocus() {
    Fixture f;
    std::int64_t a = f.AddSubject("A1", "甲");
    f.AddMeasurement(a, 45000, 10);
    RecordsWindow w(*f.context, RecordsOpener::kMainWindow);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    using B = RecordsWindow;
    QVERIFY(w.ButtonAt(B::kAddSubject)->isEnabled());
    QVERIFY(w.ButtonAt(B::kEditSubject)->isEnabled());
    QVERIFY(w.ButtonAt(B::kDeleteSubject)->isEnabled());
    QVERIFY(!w.ButtonAt(B::kLoad)->isEnabled());
    // The focused list's header carries the 255,159,53 colour, and the other list's header carries
    // 213,222,242.
    QVERIFY(w.Subjects()->View()->horizontalHeader()->styleSheet().contains("255,159,53"));
    w.Measurements()->setFocus();
    QVERIFY(w.MeasurementsFocusedLast());
    // Moving focus to the measurements turns on the measurement buttons and turns off the subject
    // buttons.
    QVERIFY(w.ButtonAt(B::kLoad)->isEnabled());
    QVERIFY(w.ButtonAt(B::kDeleteMeasurement)->isEnabled());
    // Manual entry comes later: its two buttons stay disabled.
    QVERIFY(!w.ButtonAt(B::kAddMeasurement)->isEnabled());
    QVERIFY(!w.ButtonAt(B::kModifyMeasurement)->isEnabled());
    QVERIFY(!w.ButtonAt(B::kAddSubject)->isEnabled());
    QVERIFY(!w.ButtonAt(B::kEditSubject)->isEnabled());
    QVERIFY(w.Measurements()->horizontalHeader()->styleSheet().contains("255,159,53"));
    QVERIFY(w.Subjects()->View()->horizontalHeader()->styleSheet().contains("213,222,242"));
}

void RecordsUiTest::recordsWindowLoadAsksOnceFromMainWindow() {
    Fixture f;
    std::int64_t a = f.AddSubject("A1", "甲", false);
    f.AddMeasurement(a, 45000.25, 10, true);
    // STD is emptied in the table while the pending record's Quality holds 50, so the zero after
    // loading shows that an empty STD overwrites Quality.
    f.db->Execute("UPDATE OvData SET STD = ''");
    f.record.Quality.fill(50);
    RecordsWindow w(*f.context, RecordsOpener::kMainWindow);
    QModelIndex first = w.MeasurementModel()->index(0, 1);
    f.messages.answers = {false};
    // Emitting doubleClicked directly acts as a double-click on row 0; the first question gets
    // false, so nothing is loaded.
    emit w.Measurements()->doubleClicked(first);
    QCOMPARE(f.messages.shown.size(), size_t(1));
    QCOMPARE(QString::fromStdString(f.messages.shown[0].second), QString("确定要加载这一笔记录吗？"));
    QVERIFY(!w.Loaded());
    emit w.Measurements()->doubleClicked(first);
    QVERIFY(w.Loaded());
    QCOMPARE(w.result(), int(QDialog::Accepted));
    QCOMPARE(f.record.MeDate, 45000.25);
    QVERIFY(f.record.MeVota);
    QCOMPARE(f.record.CustNo, std::string("A1"));
    QCOMPARE(f.record.Quality[0], 0.0);  // empty STD loads zeros
    QCOMPARE(f.subject.Name, std::string("甲"));
    QVERIFY(!f.subject.Sex);
    // A second window over the same context. The message count stays at two, one question per
    // double-click above, because the Load button asks nothing.
    RecordsWindow again(*f.context, RecordsOpener::kMainWindow);
    again.show();
    QVERIFY(QTest::qWaitForWindowExposed(&again));
    again.Measurements()->setFocus();
    again.ButtonAt(RecordsWindow::kLoad)->click();  // the button never asks
    QCOMPARE(f.messages.shown.size(), size_t(2));
    QVERIFY(again.Loaded());
}

void RecordsUiTest::recordsWindowLoadFromMeasuringWindowNeverAsks() {
    Fixture f;
    std::int64_t a = f.AddSubject("A1", "甲");
    f.AddMeasurement(a, 45000.25, 10);
    RecordsWindow w(*f.context, RecordsOpener::kMeasuringWindow);
    // Opened from the measuring window, a double-click loads at once and shows no message.
    emit w.Measurements()->doubleClicked(w.MeasurementModel()->index(0, 0));
    QVERIFY(f.messages.shown.empty());
    QVERIFY(w.Loaded());
}

void RecordsUiTest::recordsWindowDeletesMeasurementAndMovesLatestDate() {
    Fixture f;
    std::int64_t a = f.AddSubject("A1", "甲");
    f.AddMeasurement(a, 45000, 10);
    f.AddMeasurement(a, 45200, 20);
    RecordsWindow w(*f.context, RecordsOpener::kMainWindow);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.Measurements()->setFocus();
    // The newest measurement (45200) is deleted after a kind-2 question and tone 1, and PREMEA
    // falls back to the remaining 45000.
    w.ButtonAt(RecordsWindow::kDeleteMeasurement)->click();
    QCOMPARE(f.messages.shown.back().first, 2);
    QCOMPARE(QString::fromStdString(f.messages.shown.back().second),
             QString("确定要删除这笔经络能量数据吗?"));
    QCOMPARE(f.tones, std::vector<int>{1});
    QCOMPARE(ReadSubject(*f.db, a).PREMEA, 45000.0);
    QCOMPARE(w.CountLabel()->text(), QString("     1  -  [ 1 ]"));
    w.Measurements()->setFocus();
    w.ButtonAt(RecordsWindow::kDeleteMeasurement)->click();
    // Deleting the last measurement sets PREMEA to 0 and disables the delete button.
    QCOMPARE(ReadSubject(*f.db, a).PREMEA, 0.0);
    QCOMPARE(w.CountLabel()->text(), QString("     1  -  [ 0 ]"));
    QVERIFY(!w.ButtonAt(RecordsWindow::kDeleteMeasurement)->isEnabled());
}

void RecordsUiTest::recordsWindowDeleteMeasurementNeedsMeasurementFocus() {
    Fixture f;
    std::int64_t a = f.AddSubject("A1", "甲");
    f.AddMeasurement(a, 45000, 10);
    f.db->Execute("UPDATE OvCust SET PREMEA = 1");  // out of step; set right in any case
    RecordsWindow w(*f.context, RecordsOpener::kMainWindow);
    // Without focus on the measurements, DeleteMeasurement asks nothing and keeps the row; PREMEA
    // still reads the real latest date.
    w.DeleteMeasurement();
    QVERIFY(f.messages.shown.empty());
    QCOMPARE(CountMeasurements(*f.db, "A1"), 1);
    QCOMPARE(ReadSubject(*f.db, a).PREMEA, 45000.0);
}

void RecordsUiTest::recordsWindowDeletesTheOnlySubject() {
    Fixture f;
    std::int64_t a = f.AddSubject("A1", "甲");
    f.AddMeasurement(a, 45000, 10);
    RecordsWindow w(*f.context, RecordsOpener::kMainWindow);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.Subjects()->View()->setFocus();
    // Deleting the only subject empties both lists, removes its measurements and disables the
    // subject edit and delete buttons.
    w.ButtonAt(RecordsWindow::kDeleteSubject)->click();
    QCOMPARE(QString::fromStdString(f.messages.shown.back().second),
             QString("确定要删除本受测者的所有数据吗? (包括所有检测数据)"));
    QCOMPARE(w.Subjects()->List().Count(), 0);
    QCOMPARE(w.MeasurementModel()->rowCount(), 0);
    QCOMPARE(w.CountLabel()->text(), QString("     0  -  [ 0 ]"));
    QCOMPARE(CountMeasurements(*f.db, "A1"), 0);
    QVERIFY(!w.ButtonAt(RecordsWindow::kEditSubject)->isEnabled());
    QVERIFY(!w.ButtonAt(RecordsWindow::kDeleteSubject)->isEnabled());
}

void RecordsUiTest::recordsWindowValuesPanelInDisplayOrder() {
    Fixture f;
    f.context->order = PartnerOrder();
    std::int64_t a = f.AddSubject("A1", "甲");
    MeasurementRecord r;
    // Point p holds p + 1, so each shown value names its point; point 5 is set to 0.
    for (int p = 0; p < kPointCount; ++p) r.ME[p] = p + 1;
    r.ME[5] = 0;  // LI left
    CurrentSubject ignored;
    StoreMeasurement(*f.db, ReadSubject(*f.db, a), r, ignored);
    RecordsWindow w(*f.context, RecordsOpener::kMainWindow);
    w.ButtonAt(RecordsWindow::kValues)->click();
    QVERIFY(w.Values()->isVisibleTo(&w));
    // Partner order: LU LI PC ...; LI's left value 0 shows empty, its right value 12.
    QCOMPARE(w.Values()->item(0, 1)->text(), QString("肺经"));
    QCOMPARE(w.Values()->item(0, 2)->text(), QString("大肠"));
    QCOMPARE(w.Values()->item(1, 1)->text(), QString("1.0"));
    QCOMPARE(w.Values()->item(1, 2)->text(), QString());
    QCOMPARE(w.Values()->item(2, 2)->text(), QString("12.0"));
    QCOMPARE(w.Values()->item(2, 12)->text(), QString::number(22) + ".0");  // BL right
    // With the notes panel shown, the value columns are 57 pixels wide; hiding the notes widens
    // them to 75.
    QCOMPARE(w.Values()->columnWidth(1), 57);
    w.ButtonAt(RecordsWindow::kMemo)->click();
    QVERIFY(!w.NotesPanel()->isVisibleTo(&w));
    QCOMPARE(w.Values()->columnWidth(1), 75);
}

void RecordsUiTest::recordsWindowKeepsItsSizeWhenPanelsAreShown() {
    // The panels switch inside the window as it opened: the values panel beside the notes
    // fits, and nothing widens the window (at 1251 pixels it ran off a 1280-pixel screen).
    Fixture f;
    f.AddSubject("A1", "甲");
    RecordsWindow w(*f.context, RecordsOpener::kMainWindow);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The size at first show is what every step is compared against, for both the minimum size
    // hint and the actual size.
    const QSize opened = w.size();
    struct Step {
        RecordsWindow::Button button;
        bool values;
        bool notes;
    };
    // The steps end with the values hidden and the notes shown, which is the layout the window
    // opens with.
    const Step steps[] = {
        {RecordsWindow::kValues, true, true},
        {RecordsWindow::kMemo, true, false},
        {RecordsWindow::kMemo, true, true},
        {RecordsWindow::kValues, false, true},
    };
    for (const Step& step : steps) {
        w.ButtonAt(step.button)->click();
        QApplication::processEvents();
        QCOMPARE(w.Values()->isVisibleTo(&w), step.values);
        QCOMPARE(w.NotesPanel()->isVisibleTo(&w), step.notes);
        QVERIFY2(w.minimumSizeHint().width() <= opened.width(),
                 qPrintable(QString::number(w.minimumSizeHint().width())));
        QCOMPARE(w.size(), opened);
    }
}

void RecordsUiTest::listsKeepTheRowOnDisplayMarked() {
    // A click below the last row, or a control-click on the marked row, leaves the subject
    // and the measurement on display marked: the lists never show nothing chosen while a
    // row is on display.
    Fixture f;
    const std::int64_t a = f.AddSubject("A1", "甲");
    f.AddSubject("B1", "乙");
    MeasurementRecord r;
    for (int p = 0; p < kPointCount; ++p) r.ME[p] = 40;
    CurrentSubject ignored;
    StoreMeasurement(*f.db, ReadSubject(*f.db, a), r, ignored);
    RecordsWindow w(*f.context, RecordsOpener::kMainWindow);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTableView* subjects = w.Subjects()->View();
    QTableView* measurements = w.Measurements();
    struct Case {
        QTableView* list;
        bool belowRows;  // else a control-click on the marked row
    };
    const Case cases[] = {
        {subjects, true}, {subjects, false}, {measurements, true}, {measurements, false}};
    for (const Case& c : cases) {
        // Row 0 is marked in both lists at the start: A1 sorts first, and its single measurement
        // is the only row.
        const int marked = c.list->currentIndex().row();
        QCOMPARE(marked, 0);
        QWidget* area = c.list->viewport();
        if (c.belowRows) {
            // Five pixels above the viewport's bottom is below the last row while the list is
            // shorter than the viewport.
            QTest::mouseClick(area, Qt::LeftButton, {}, QPoint(30, area->height() - 5));
        } else {
            const QRect cell = c.list->visualRect(c.list->model()->index(marked, 1));
            QTest::mouseClick(area, Qt::LeftButton, Qt::ControlModifier, cell.center());
        }
        const QModelIndexList rows = c.list->selectionModel()->selectedRows();
        QCOMPARE(rows.size(), qsizetype(1));
        QCOMPARE(rows[0].row(), marked);
        QCOMPARE(c.list->currentIndex().row(), marked);
    }
    QCOMPARE(w.Session().SubjectOnDisplay()->CustNo, std::string("A1"));
}

void RecordsUiTest::measurementListColours() {
    // The model is used on its own, with no view or database.
    MeasurementTableModel model;
    MeasurementRow hi, nrm;
    hi.MeVota = true;
    model.SetRows({hi, nrm}, 0);
    auto colour = [&](int row, int column) {
        return model.data(model.index(row, column), Qt::ForegroundRole).value<QBrush>().color();
    };
    // Row 0 has MeVota true: column 5 is red and bold. Row 1 (false) is green, column 3 is blue,
    // column 7 is black, header 6 is navy, and header 12 sets no foreground.
    QCOMPARE(colour(0, 5), QColor(255, 0, 0));
    QCOMPARE(colour(1, 5), QColor(0, 128, 0));
    QCOMPARE(colour(0, 3), QColor(0, 0, 255));
    QCOMPARE(colour(0, 7), QColor(Qt::black));
    QVERIFY(model.data(model.index(0, 5), Qt::FontRole).value<QFont>().bold());
    QCOMPARE(model.headerData(6, Qt::Horizontal, Qt::ForegroundRole).value<QBrush>().color(),
             QColor(0, 0, 128));
    QVERIFY(!model.headerData(12, Qt::Horizontal, Qt::ForegroundRole).isValid());
}

// Another program holds the database: opening the records window ends with the message and
// the program goes on; once the lock is gone the window opens.
void RecordsUiTest::recordsWindowOnALockedDatabase() {
    LockableFixture f;
    f.Lock();
    // The open fails and leaves the pending record as it was: ME[0] still holds 42.
    QVERIFY(!OpenRecordsWindow(nullptr, *f.context, RecordsOpener::kMainWindow));
    f.ExpectInUseMessage();
    QCOMPARE(f.record.ME[0], 42.0);
    f.Unlock();
    RecordsWindow w(*f.context, RecordsOpener::kMainWindow);
    QVERIFY(w.Opened());
    QCOMPARE(w.Subjects()->List().Count(), 1);
    // Still only the one message from the locked attempt, so opening after the lock is gone shows
    // nothing.
    QCOMPARE(f.messages.shown.size(), size_t(1));
}

void RecordsUiTest::saveWindowOnALockedDatabase() {
    LockableFixture f;
    f.Lock();
    QVERIFY(!OpenSaveMeasurementWindow(nullptr, *f.context));
    f.ExpectInUseMessage();
    // The refused open sets no MKEY and leaves the values alone.
    QCOMPARE(f.record.MKEY, std::int64_t(0));
    QCOMPARE(f.record.ME[5], 42.0);
    f.Unlock();
    SaveMeasurementWindow w(*f.context);
    QVERIFY(w.Opened());
    QCOMPARE(w.Panel()->List().Count(), 1);
}

// The lock comes after the save window opened: the store fails with the message, the
// window stays open with the measurement unsaved; after the lock is gone it stores.
void RecordsUiTest::storeWhileTheDatabaseIsLockedKeepsTheMeasurement() {
    LockableFixture f;
    f.subject.CustNo = "L1";
    SaveMeasurementWindow w(*f.context);
    w.show();
    QVERIFY(w.HasChosen());
    f.Lock();
    w.StoreButton()->click();
    f.ExpectInUseMessage();
    QVERIFY(!w.Stored());
    QVERIFY(w.isVisible());
    QCOMPARE(f.record.MKEY, std::int64_t(0));
    QCOMPARE(f.record.ME[23], 42.0);
    f.Unlock();
    // The failed store wrote nothing: no rows, and Store stays enabled so that the retry can write
    // the row and set PREMEA to kNow.
    QCOMPARE(f.StoredRows(), 0);
    QVERIFY(w.StoreButton()->isEnabled());
    w.StoreButton()->click();
    QVERIFY(w.Stored());
    QVERIFY(f.record.MKEY > 0);
    QCOMPARE(f.StoredRows(), 1);
    QCOMPARE(ReadSubject(*f.db, f.key).PREMEA, kNow);
}


int main(int argc, char** argv) {
    // The offscreen platform is chosen only when QT_QPA_PLATFORM is unset or empty, and it must be
    // set before QApplication is constructed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    RecordsUiTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "records_ui_test.moc"

// The manual entry window opens while the records window is hidden; afterwards the records
// window is shown again and still running, with the new measurement listed.
void RecordsUiTest::recordsWindowStaysOpenAfterManualEntry() {
    Fixture f;
    std::int64_t a = f.AddSubject("A1", "甲");
    f.AddMeasurement(a, 45000, 10);
    bool hiddenMeanwhile = false;
    // The first stub adds a second measurement when called with mode 2.
    f.context->manualEntry = [&](int mode, const SubjectRecord&, std::int64_t) {
        QCOMPARE(mode, 2);
        f.AddMeasurement(a, 45100, 20);
    };
    RecordsWindow w(*f.context, RecordsOpener::kMainWindow);
    // The wrapper is installed after w exists because it captures w; it notes whether the window
    // was hidden during the call, then runs the first stub.
    f.context->manualEntry = [&, inner = f.context->manualEntry](int mode, const SubjectRecord& s,
                                                                 std::int64_t key) {
        hiddenMeanwhile = !w.isVisible();
        inner(mode, s, key);
    };
    bool runningAfterwards = false;
    // This runs inside exec's event loop: ManualEntry(2) runs first, then a second timer checks
    // that the window is visible again and ends it with reject, which lets exec return.
    QTimer::singleShot(0, &w, [&] {
        w.ManualEntry(2);
        QTimer::singleShot(0, &w, [&] {
            runningAfterwards = w.isVisible();
            w.reject();
        });
    });
    w.exec();
    QVERIFY(hiddenMeanwhile);
    QVERIFY(runningAfterwards);
    // Two rows show that the list was read again after manual entry.
    QCOMPARE(w.MeasurementModel()->rowCount(), 2);
}

// Showing or hiding the values and notes panels never changes the window's width, whatever
// width the window was given.
void RecordsUiTest::recordsWindowKeepsItsWidthWhenPanelsSwitch() {
    Fixture f;
    std::int64_t a = f.AddSubject("A1", "甲");
    f.AddMeasurement(a, 45000, 10);
    // Each starting width runs five panel switches, and the width must never move.
    for (int width : {1200, 1000, 900}) {
        RecordsWindow w(*f.context, RecordsOpener::kMainWindow);
        w.resize(width, 700);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const int before = w.width();
        for (auto button : {RecordsWindow::kValues, RecordsWindow::kMemo, RecordsWindow::kValues,
                            RecordsWindow::kMemo, RecordsWindow::kValues}) {
            w.ButtonAt(button)->click();
            QApplication::processEvents();
            QCOMPARE(w.width(), before);
        }
    }
}

// A click below the last row (or on no row at all) leaves the current subject selected and
// its measurements listed.
void RecordsUiTest::clickOnEmptySpaceKeepsTheCurrentSubject() {
    Fixture f;
    f.AddSubject("A1", "甲");
    std::int64_t b = f.AddSubject("B1", "乙");
    f.AddMeasurement(b, 45000, 10);
    f.subject.CustNo = "B1";
    RecordsWindow w(*f.context, RecordsOpener::kMainWindow);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTableView* view = w.Subjects()->View();
    QCOMPARE(w.Subjects()->List().Current()->CustNo, std::string("B1"));
    // Five pixels above the viewport's bottom, where indexAt confirms there is no row.
    const QPoint below(40, view->viewport()->height() - 5);
    QVERIFY(!view->indexAt(below).isValid());
    for (Qt::KeyboardModifier modifier : {Qt::NoModifier, Qt::ControlModifier}) {
        QTest::mouseClick(view->viewport(), Qt::LeftButton, modifier, below);
        QCOMPARE(w.Subjects()->List().Current()->CustNo, std::string("B1"));
        QCOMPARE(view->selectionModel()->selectedRows().size(), 1);
        // B1 is row 1, after A1, and stays the only selected row after the plain click and after
        // the control-click.
        QCOMPARE(view->selectionModel()->selectedRows().front().row(), 1);
        QCOMPARE(w.MeasurementModel()->rowCount(), 1);
    }
    // Ctrl+click on the selected row itself does not unselect it either.
    const QPoint onRow = view->visualRect(view->model()->index(1, 2)).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ControlModifier, onRow);
    QCOMPARE(view->selectionModel()->selectedRows().size(), 1);
    QCOMPARE(w.Subjects()->List().Current()->CustNo, std::string("B1"));
}

// Each sortable column is wide enough for its header text beside the sort mark: the pixels
// the mark changes stay clear of the text's pixels.
void RecordsUiTest::sortMarkLeavesRoomForEveryHeaderText() {
    Fixture f;
    f.AddSubject("A1", "甲");
    RecordsWindow w(*f.context, RecordsOpener::kMainWindow);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTableView* view = w.Subjects()->View();
    QHeaderView* header = view->horizontalHeader();
    // Sets the sort on sortColumn, scrolls column c into view, repaints, and grabs just that
    // header section as an RGB32 image.
    auto section = [&](int sortColumn, int c) {
        header->setSortIndicator(sortColumn, Qt::AscendingOrder);
        view->scrollTo(view->model()->index(0, c));
        QApplication::processEvents();
        const QRect r(header->sectionViewportPosition(c), 0, header->sectionSize(c),
                      header->height());
        return header->grab(r).toImage().convertToFormat(QImage::Format_RGB32);
    };
    for (int c = 1; c < kSubjectColumnCount; ++c) {
        // plain is grabbed with the sort on another column (2 when c is 1, otherwise 1), so it has
        // no mark; marked is grabbed with the sort on c.
        const QImage plain = section(c == 1 ? 2 : 1, c);
        const QImage marked = section(c, c);
        QCOMPARE(marked.size(), plain.size());
        int textLeft = plain.width(), textRight = -1, markLeft = plain.width(), markRight = -1;
        for (int y = 0; y < plain.height(); ++y) {
            for (int x = 0; x < plain.width(); ++x) {
                // Pixels darker than gray 110 in plain count as text. Pixels that differ between
                // the two images are the mark.
                if (qGray(plain.pixel(x, y)) < 110) {
                    textLeft = std::min(textLeft, x);
                    textRight = std::max(textRight, x);
                }
                if (plain.pixel(x, y) != marked.pixel(x, y)) {
                    markLeft = std::min(markLeft, x);
                    markRight = std::max(markRight, x);
                }
            }
        }
        const QString what = header->model()->headerData(c, Qt::Horizontal).toString();
        QVERIFY2(textRight >= 0, qPrintable(what));
        QVERIFY2(markRight >= 0, qPrintable(what));
        // The mark's span must lie wholly to the right or to the left of the text's span: text
        // 4..40 with a mark at 48..56 passes, while a mark at 38..46 fails.
        QVERIFY2(markLeft > textRight || markRight < textLeft,
                 qPrintable(QString("%1: text %2..%3, mark %4..%5")
                                .arg(what).arg(textLeft).arg(textRight).arg(markLeft).arg(markRight)));
    }
}
