// The manual entry window on the offscreen platform: typing into the grid, normalisation,
// Enter movement, the date box, clear, store in the three modes and abandon.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <QToolButton>
#include <QtTest>
#include <deque>

#include "model/datetime.h"
#include "records/manualentry.h"
#include "records/measurementstore.h"
#include "store/schema.h"
#include "records/subjectedit.h"
#include "records/ui/manualentrygrid.h"
#include "records/ui/manualentrywindow.h"
#include "support/scriptedmessages.h"

using namespace olva;
using namespace olva::records;
using namespace olva::store;

namespace {

using olva::test::ScriptedMessages;

// A fixed clock returned by every Context. Stored dates are compared with it, and new windows set
// their date and time pickers from it.
const double kNow = EncodeDateTime({2026, 6, 1, 9, 15, 30});

// Context hands the window the scripted messages, which record what is shown and supply answers;
// the display order; the clock; and a callback that counts resets. The callback captures this, so
// the Rig must outlive the window. Tests expect one reset after a successful store and none after
// a refused store or an abandon.
struct Rig {
    ManualEntryContext Context(DisplayOrder order = TableOrder()) {
        return {messages, order, [] { return kNow; }, [this] { ++resets; }};
    }
    ScriptedMessages messages;
    int resets = 0;
};

// Keys go to the grid widget itself, so they pass through its filtering and its Enter and Tab
// handling.
void Type(ManualEntryWindow& w, const char* text) { QTest::keyClicks(w.Grid(), text); }
void Enter(ManualEntryWindow& w) { QTest::keyClick(w.Grid(), Qt::Key_Return); }
QString Cell(ManualEntryWindow& w, int row, int column) {
    return w.Grid()->CellTextAt({row, column});
}

}  // namespace

// QTest::qExec runs each private slot as a test. The _data slot feeds rows to typingAndEnter.
class ManualEntryWindowTest : public QObject {
    Q_OBJECT
private slots:
    void opensOnTheCurrentMeasurement();
    void typingAndEnter_data();
    void typingAndEnter();
    void enterAtTheEndOfTheRows();
    void tabMovesFromCellToCellAndNeverOutOfTheGrid();
    void onlyNumberCharactersReachACell();
    void arrowKeysNormaliseFirst();
    void invalidNumberIsReportedAndNotStored();
    void storeNormalisesTheCellBeingTyped();
    void cellsFollowTheDisplayOrder();
    void clearThenStoreInModeThree();
    void dateBoxEnablesThePickers();
    void abandonWritesNothing();
    void modifyKeepsScoresAndStoresNoDate();
    void addWritesANewRowWithoutScores();
};

void ManualEntryWindowTest::opensOnTheCurrentMeasurement() {
    Rig rig;
    MeasurementRecord record;
    record.ME[0] = 30;
    record.ME[23] = 12.5;
    record.MeVota = true;
    record.MEMO1 = "失眠";
    record.MeDate = EncodeDateTime({2025, 2, 3, 4, 5, 6});
    // Built from a record alone, with no database. Points fill two rows of 12 in table order:
    // ME[0] lands at (1,1) and ME[23] at (2,12). Values show five characters wide with one
    // decimal, and an unset point shows empty. MeVota true selects the high-potential choice.
    ManualEntryWindow w(rig.Context(), record);
    QCOMPARE(w.windowTitle(), QStringLiteral("经络能量数据输入"));
    QCOMPARE(w.Caption()->text(), QStringLiteral("经络能量新增输入值"));
    QVERIFY(w.StatusLine()->text().startsWith(QStringLiteral("输入经络能量数据。")));
    QCOMPARE(Cell(w, 1, 1), QStringLiteral(" 30.0"));
    QCOMPARE(Cell(w, 2, 12), QStringLiteral(" 12.5"));
    QCOMPARE(Cell(w, 1, 2), QString());
    QVERIFY(w.ClearButton()->isEnabled());
    QVERIFY(w.DateBox()->isChecked());
    QCOMPARE(w.DatePicker()->date(), QDate(2025, 2, 3));
    QCOMPARE(w.TimePicker()->time(), QTime(4, 5, 6));
    QVERIFY(w.HighPotential());
    QVERIFY(w.PotentialChoice(true)->isChecked());
    QCOMPARE(w.Notes()->toPlainText(), QStringLiteral("失眠"));
    QCOMPARE(w.Grid()->Current(), (GridCell{1, 1}));
    QCOMPARE(w.StoreButton()->text(), QStringLiteral("储  存"));
    QCOMPARE(w.AbandonButton()->text(), QStringLiteral("    放  弃    "));
    QCOMPARE(w.StoreButton()->focusPolicy(), Qt::NoFocus);
}

void ManualEntryWindowTest::typingAndEnter_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("column");
    // Columns are the typed text, the cell text after Enter, and the column the cursor ends on.
    // 250 becomes 200.0. Each input that ends up as an empty cell leaves the cursor on (1,1),
    // while a kept value moves it right to column 2.
    QTest::newRow("250") << "250" << "200.0" << 2;
    QTest::newRow("0.05") << "0.05" << "" << 1;
    QTest::newRow("0") << "0" << "" << 1;
    QTest::newRow("0.1") << "0.1" << "  0.1" << 2;
    QTest::newRow("12.5") << "12.5" << " 12.5" << 2;
    QTest::newRow("-7") << "-7" << "" << 1;
}

void ManualEntryWindowTest::typingAndEnter() {
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(int, column);
    Rig rig;
    MeasurementRecord record;
    ManualEntryWindow w(rig.Context(), record);
    QVERIFY(!w.ClearButton()->isEnabled());
    Type(w, typed.toUtf8().constData());
    Enter(w);
    QCOMPARE(Cell(w, 1, 1), shown);
    QCOMPARE(w.Grid()->Current(), (GridCell{1, column}));
    // The Clear button is enabled only once a value shows.
    QCOMPARE(w.ClearButton()->isEnabled(), !shown.isEmpty());
}

void ManualEntryWindowTest::enterAtTheEndOfTheRows() {
    Rig rig;
    MeasurementRecord record;
    ManualEntryWindow w(rig.Context(), record);
    // Enter at the end of row 1 wraps to the start of row 2. At the last cell (2,12) it stays put
    // but still normalises the value.
    w.Grid()->SetCurrent({1, 12});
    Type(w, "33");
    Enter(w);
    QCOMPARE(w.Grid()->Current(), (GridCell{2, 1}));
    w.Grid()->SetCurrent({2, 12});
    Type(w, "44");
    Enter(w);
    QCOMPARE(w.Grid()->Current(), (GridCell{2, 12}));
    QCOMPARE(Cell(w, 2, 12), QStringLiteral(" 44.0"));
}

// Typing value, Tab, value, Tab ... as in a spreadsheet: every value lands in the grid, Tab
// goes round from the last cell to the first, and the date, the time and the notes stay as
// they were. Ctrl+Tab is the way out.
void ManualEntryWindowTest::tabMovesFromCellToCellAndNeverOutOfTheGrid() {
    Rig rig;
    MeasurementRecord record;
    record.MeDate = EncodeDateTime({2025, 2, 3, 4, 5, 6});
    ManualEntryWindow w(rig.Context(), record);
    // The window is shown and made active so focus and Tab move as they would for a user.
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.Grid()->setFocus();
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.Grid()));
    // Values 10 to 35 are typed with a Tab after each. The first 24 fill the cells 10 to 33, then
    // 34 and 35 wrap round onto (1,1) and (1,2), leaving the cursor on (1,3).
    for (int k = 0; k < 26; ++k) {
        Type(w, QByteArray::number(10 + k).constData());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.Grid()));
    }
    // 24 cells and round again: the first two cells were typed over.
    QCOMPARE(w.Grid()->Current(), (GridCell{1, 3}));
    QCOMPARE(Cell(w, 1, 1), QStringLiteral(" 34.0"));
    QCOMPARE(Cell(w, 1, 2), QStringLiteral(" 35.0"));
    QCOMPARE(Cell(w, 1, 12), QStringLiteral(" 21.0"));
    QCOMPARE(Cell(w, 2, 1), QStringLiteral(" 22.0"));
    QCOMPARE(Cell(w, 2, 12), QStringLiteral(" 33.0"));
    QCOMPARE(w.DatePicker()->date(), QDate(2025, 2, 3));
    QCOMPARE(w.TimePicker()->time(), QTime(4, 5, 6));
    QCOMPARE(w.Notes()->toPlainText(), QString());

    // Shift+Tab goes back, from the first cell to the last.
    w.Grid()->SetCurrent({1, 1});
    // Shift+Tab from the first cell wraps round to the last cell, (2,12).
    QTest::keyClick(w.Grid(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(w.Grid()->Current(), (GridCell{2, 12}));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.Grid()));
    // A text that is no number keeps the cursor in its cell.
    Type(w, "1..2");
    QTest::keyClick(w.Grid(), Qt::Key_Tab);
    QCOMPARE(w.Grid()->Current(), (GridCell{2, 12}));
    QCOMPARE(rig.messages.shown.size(), std::size_t{1});
    // Four Backspaces remove the four typed characters of "1..2".
    for (int i = 0; i < 4; ++i) QTest::keyClick(w.Grid(), Qt::Key_Backspace);

    // Ctrl+Tab leaves the grid for the next control.
    Type(w, "9");
    QTest::keyClick(w.Grid(), Qt::Key_Tab, Qt::ControlModifier);
    QVERIFY(QApplication::focusWidget() != static_cast<QWidget*>(w.Grid()));
    // Ctrl+Tab still normalises the cell it leaves.
    QCOMPARE(Cell(w, 2, 12), QStringLiteral("  9.0"));
}

void ManualEntryWindowTest::onlyNumberCharactersReachACell() {
    Rig rig;
    MeasurementRecord record;
    ManualEntryWindow w(rig.Context(), record);
    // Letters, the plus sign, the blank and the comma are dropped, so only "42" reaches the cell.
    // Backspace then edits the typed text, and ".5" continues it to 4.5.
    Type(w, "4a+ b2,x");
    QCOMPARE(Cell(w, 1, 1), QStringLiteral("42"));
    QTest::keyClick(w.Grid(), Qt::Key_Backspace);
    QCOMPARE(Cell(w, 1, 1), QStringLiteral("4"));
    Type(w, ".5");
    Enter(w);
    QCOMPARE(Cell(w, 1, 1), QStringLiteral("  4.5"));
}

void ManualEntryWindowTest::arrowKeysNormaliseFirst() {
    Rig rig;
    MeasurementRecord record;
    ManualEntryWindow w(rig.Context(), record);
    Type(w, "250");
    // The down arrow normalises 250 to 200.0 before moving. After moving back up, typing replaces
    // the value instead of appending to it.
    QTest::keyClick(w.Grid(), Qt::Key_Down);
    QCOMPARE(Cell(w, 1, 1), QStringLiteral("200.0"));
    QCOMPARE(w.Grid()->Current(), (GridCell{2, 1}));
    // Typing into a cell that holds a value replaces it.
    QTest::keyClick(w.Grid(), Qt::Key_Up);
    Type(w, "7");
    Enter(w);
    QCOMPARE(Cell(w, 1, 1), QStringLiteral("  7.0"));
}

void ManualEntryWindowTest::invalidNumberIsReportedAndNotStored() {
    Rig rig;
    MeasurementRecord record;
    record.ME.fill(20);
    ManualEntryWindow w(rig.Context(), record);
    // The malformed text stays in the cell as typed and the cursor does not move. The one message
    // shown includes the text.
    Type(w, "1.2.3");
    Enter(w);
    QCOMPARE(rig.messages.shown.size(), size_t{1});
    QCOMPARE(rig.messages.shown[0].first, 6);
    QVERIFY(QString::fromStdString(rig.messages.shown[0].second).contains(QStringLiteral("1.2.3")));
    QCOMPARE(Cell(w, 1, 1), QStringLiteral("1.2.3"));
    QCOMPARE(w.Grid()->Current(), (GridCell{1, 1}));
    // Storing with a malformed cell shows a second message, writes nothing into the record and
    // does not call reset.
    w.Store();
    QCOMPARE(rig.messages.shown.size(), size_t{2});
    QVERIFY(!w.Stored());
    QCOMPARE(record.ME[0], 20.0);
    QCOMPARE(rig.resets, 0);
}

void ManualEntryWindowTest::storeNormalisesTheCellBeingTyped() {
    Rig rig;
    MeasurementRecord record;
    record.ME.fill(30);
    ManualEntryWindow w(rig.Context(), record);
    w.Grid()->SetCurrent({2, 12});
    // Store normalises the cell still being typed. 0.05 ends up as 0 in ME[23], while every other
    // point keeps its 30.
    Type(w, "0.05");  // no Enter: Store is clicked straight away
    w.Store();
    QVERIFY(w.Stored());
    QCOMPARE(record.ME[23], 0.0);
    QCOMPARE(record.ME[22], 30.0);
    QCOMPARE(rig.resets, 1);
}

void ManualEntryWindowTest::cellsFollowTheDisplayOrder() {
    Rig rig;
    MeasurementRecord record;
    {
        // With table order, (2,7) maps to ME[18] and (1,6) to ME[5]. In partner order, column 1 is
        // headed "大肠", and (1,2) is the cell that maps to ME[5].
        ManualEntryWindow w(rig.Context(), record);
        w.Grid()->SetCurrent({2, 7});
        Type(w, "19");
        Enter(w);
        w.Grid()->SetCurrent({1, 6});
        Type(w, "6");
        Enter(w);
        w.Store();
    }
    QCOMPARE(record.ME[18], 19.0);  // row 2, column 7: point 19 (SP right)
    QCOMPARE(record.ME[5], 6.0);    // row 1, column 6: point 6 (LI left)
    MeasurementRecord partner;
    ManualEntryWindow w(rig.Context(PartnerOrder()), partner);
    QCOMPARE(w.Grid()->horizontalHeaderItem(1)->text(), QStringLiteral("大肠"));
    w.Grid()->SetCurrent({1, 2});
    Type(w, "77");
    Enter(w);
    w.Store();
    QCOMPARE(partner.ME[5], 77.0);
}

void ManualEntryWindowTest::clearThenStoreInModeThree() {
    Rig rig;
    MeasurementRecord record;
    record.ME.fill(45);
    record.Quality.fill(90);
    record.MeVota = true;
    record.MeDate = EncodeDateTime({2024, 1, 1, 8, 0, 0});
    record.MEMO1 = "notes stay";
    record.MKEY = 5;
    ManualEntryWindow w(rig.Context(), record);
    // The first Clear is answered no and leaves the grid alone. The second is answered yes and
    // empties it, turns high potential off and resets the date to kNow's day. Storing then writes
    // 24 zeros, MeVota false and the kNow date. Notes, Quality and MKEY keep their values.
    rig.messages.answers = {false, true};
    w.Clear();
    QCOMPARE(Cell(w, 1, 1), QStringLiteral(" 45.0"));
    w.Clear();
    QCOMPARE(rig.messages.shown.back().first, 1);
    QCOMPARE(rig.messages.shown.back().second, std::string("确定要清除窗口表格中的经络能量数据吗?"));
    QCOMPARE(Cell(w, 1, 1), QString());
    QVERIFY(!w.ClearButton()->isEnabled());
    QVERIFY(!w.HighPotential());
    QVERIFY(w.DateBox()->isChecked());
    QVERIFY(w.DatePicker()->isEnabled());
    QCOMPARE(w.DatePicker()->date(), QDate(2026, 6, 1));
    w.Store();
    QCOMPARE(record.ME, (std::array<double, kPointCount>{}));
    QVERIFY(!record.MeVota);
    QCOMPARE(record.MeDate, kNow);
    QCOMPARE(record.MEMO1, std::string("notes stay"));
    QCOMPARE(record.Quality[3], 90.0);
    QCOMPARE(record.MKEY, std::int64_t{5});
}

void ManualEntryWindowTest::dateBoxEnablesThePickers() {
    Rig rig;
    MeasurementRecord record;
    ManualEntryWindow w(rig.Context(), record);
    // An unchecked date box disables both pickers, and storing then writes MeDate 0.
    w.DateBox()->setChecked(false);
    QVERIFY(!w.DatePicker()->isEnabled());
    QVERIFY(!w.TimePicker()->isEnabled());
    w.Store();
    QCOMPARE(record.MeDate, 0.0);
    w.DateBox()->setChecked(true);
    QVERIFY(w.TimePicker()->isEnabled());
}

void ManualEntryWindowTest::abandonWritesNothing() {
    Rig rig;
    MeasurementRecord record;
    record.ME.fill(11);
    ManualEntryWindow w(rig.Context(), record);
    Type(w, "99");
    Enter(w);
    // Neither the typed 99 nor the switch to high potential reaches the record when the window is
    // abandoned.
    w.PotentialChoice(true)->trigger();
    QVERIFY(w.HighPotential());
    w.AbandonButton()->click();
    QVERIFY(!w.Stored());
    QCOMPARE(record.ME[0], 11.0);
    QVERIFY(!record.MeVota);
    QCOMPARE(rig.resets, 0);
}

void ManualEntryWindowTest::modifyKeepsScoresAndStoresNoDate() {
    Rig rig;
    // Modify mode reads the stored row by its key. That row's date counts as no date, so the
    // window opens with the date box unchecked, while the pickers still show kNow's day. Saving
    // rewrites the row with MeDate 0 and the new ME[0]. Its quality scores, read back from STD,
    // and its number are kept.
    auto db = Database::InMemory();
    CreateSchema(*db, FileLayout::kMain);
    SubjectFields f;
    f.CustNo = "K7";
    const SubjectRecord subject = ReadSubject(*db, AddSubject(*db, f).rowKey);
    MeasurementRecord stored;
    stored.MeDate = 3500;  // no date
    stored.ME.fill(25);
    stored.Quality.fill(77.5);
    CurrentSubject ignored;
    const std::int64_t mkey = StoreMeasurement(*db, subject, stored, ignored);
    ManualEntryWindow w(rig.Context(), *db, ManualEntryMode::kModify, subject, mkey);
    QCOMPARE(w.windowTitle(), QStringLiteral("经络能量数据修改"));
    QCOMPARE(w.Caption()->text(), QStringLiteral("经络能量修改值"));
    QVERIFY(w.StatusLine()->text().startsWith(QStringLiteral("修改原有数据。")));
    QVERIFY(!w.DateBox()->isChecked());
    QVERIFY(!w.DatePicker()->isEnabled());
    QCOMPARE(w.DatePicker()->date(), QDate(2026, 6, 1));
    QCOMPARE(Cell(w, 1, 1), QStringLiteral(" 25.0"));
    Type(w, "31.5");
    Enter(w);
    w.Store();
    QVERIFY(w.Stored());
    const std::optional<MeasurementRow> row = ReadMeasurementRow(*db, mkey);
    QVERIFY(row);
    QCOMPARE(row->ME[0], 31.5);
    QCOMPARE(row->MeDate, 0.0);
    QCOMPARE(DecodeQuality(row->STD)[0], 77.5);
    QCOMPARE(row->CustNo, std::string("K7"));
}

void ManualEntryWindowTest::addWritesANewRowWithoutScores() {
    Rig rig;
    auto db = Database::InMemory();
    CreateSchema(*db, FileLayout::kMain);
    SubjectFields f;
    f.CustNo = "N1";
    const SubjectRecord subject = ReadSubject(*db, AddSubject(*db, f).rowKey);
    // Add mode with key 0 opens with the date box checked and the time from kNow. Storing an
    // untouched grid adds exactly one row: 24 zeros, an empty STD, the kNow date and MeVota false.
    ManualEntryWindow w(rig.Context(), *db, ManualEntryMode::kAdd, subject, 0);
    QCOMPARE(w.windowTitle(), QStringLiteral("经络能量数据输入"));
    QVERIFY(w.DateBox()->isChecked());
    QCOMPARE(w.TimePicker()->time(), QTime(9, 15, 30));
    w.Store();  // every cell empty: 24 zeros
    const std::vector<MeasurementRow> rows = ListMeasurements(*db, "N1");
    QCOMPARE(rows.size(), size_t{1});
    QCOMPARE(rows[0].ME, (std::array<double, kPointCount>{}));
    QCOMPARE(rows[0].STD, std::string());
    QCOMPARE(rows[0].MeDate, kNow);
    QVERIFY(!rows[0].MeVota);
}

int main(int argc, char** argv) {
    // The platform must be chosen before QApplication is constructed. A value already set in the
    // environment is left in place.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ManualEntryWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "manualentry_ui_test.moc"
