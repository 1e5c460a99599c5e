// The programme editor, its two dialogs and the programme pages of the analysis window on
// the offscreen platform, ending with a programme written in the editor that the next
// analysis of a woman lists and that of a man does not. With OLVA_SHOTS_DIR set, pictures
// of the windows are written there for looking at.

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

#include "analysis/ui/analysiswindow.h"
#include "analysis/ui/meridianlistpage.h"
#include "analysis/ui/programmespage.h"
#include "analysis/ui/textpanel.h"
#include "analysiswindowfixture.h"
#include "tools/programmecontent.h"
#include "programmes/ui/conditionpanel.h"
#include "programmes/ui/programmedialog.h"
#include "programmes/ui/programmeeditorwindow.h"
#include "programmes/ui/programmegroupdialog.h"
#include "store/schema.h"
#include "store/shippeddatabases.h"

using namespace olva;
using namespace olva::programmes;

namespace {

const double kMeasured = EncodeDateTime({2026, 5, 20, 10, 0, 0});
constexpr int kLiverPosition = 14;

// 58 uA everywhere, the liver meridian (points 14 and 20) at 80 on both sides.
MeasurementRecord LiverHigh() {
    MeasurementRecord r;
    r.MeDate = kMeasured;
    for (int p = 0; p < kPointCount; ++p) {
        r.ME[p] = p == 13 || p == 19 ? 80 : 58;
        r.Quality[p] = 90;
    }
    return r;
}

void Shot(QWidget& w, const char* name) {
    const QByteArray dir = qgetenv("OLVA_SHOTS_DIR");
    if (dir.isEmpty()) return;
    QApplication::processEvents();
    w.grab().save(QString::fromLocal8Bit(dir) + "/" + name + ".png");
}

void FocusIn(QWidget* w) {
    QFocusEvent event(QEvent::FocusIn, Qt::OtherFocusReason);
    QApplication::sendEvent(w, &event);
}

QString PanelText(TextPanel* panel) { return panel->Text()->toPlainText(); }

struct Launches {
    std::vector<std::pair<std::string, std::string>> calls;
    LaunchFn Fn() {
        return [this](const std::string& program, const std::string& parameter) {
            calls.emplace_back(program, parameter);
        };
    }
};

// The main database of an analysis fixture, an editor window over it, and the maker's
// file compiled from the test fixtures.
struct Fixture : test::AnalysisWindowFixture {
    Fixture() {
        tools::WriteMakerDatabase(MakerPath(), tools::ReadProgrammeFolder(QFINDTESTDATA("../data").toStdString()));
        maker = std::make_unique<store::Database>(MakerPath(), store::OpenMode::kReadOnly);
        QImage image(60, 80, QImage::Format_RGB32);
        image.fill(QColor(30, 140, 60));
        pictureFile = temp.filePath("picture.png");
        image.save(pictureFile);
    }
    std::filesystem::path MakerPath() const {
        return std::filesystem::path(temp.path().toStdString()) / store::kMakerFile;
    }
    std::unique_ptr<ProgrammeEditorWindow> Editor() {
        auto w = std::make_unique<ProgrammeEditorWindow>(ProgrammeEditorContext{
            *data.db, messages, [this](olva::ToneKind k) { tones.push_back(static_cast<int>(k)); },
            launches.Fn()});
        w->choosePictureFile = [this] { return pictureFile; };
        return w;
    }
    AnalysisContext& AnalysisFor(bool male) {
        const std::int64_t key =
            data.AddSubject(male ? "M001" : "F001", male ? "李志明" : "陈美华", male,
                            EncodeDate(1970, 3, 4));
        MakeCurrent(key, data.Store(key, LiverHigh()));
        AnalysisContext& c = Context();
        c.maker = maker.get();
        c.launch = launches.Fn();
        return c;
    }
    // A programme "A01" with the condition 肝经 实证 and 女性, made as a user would.
    void MakeLiverProgramme(ProgrammeEditorWindow& w) {
        w.onProgrammeDialog = [](ProgrammeDialog& d) {
            d.Number()->setText("A01");
            d.Name()->setText("女性肝经调理");
            d.KeyTick(2)->setChecked(true);
            d.KeyCaption(2)->setText("播放放松音乐");
            d.KeyProgram(2)->setText("  /usr/bin/music-player ");
            d.KeyParameter(2)->setText(" relax.ogg ");
            d.SaveButton()->click();
        };
        w.Tool("新增疗程")->click();
        w.onProgrammeDialog = nullptr;
        FocusIn(w.ConditionGrid());
        w.Tool("新增条件")->click();
        ConditionPanel* c = w.Conditions();
        c->NameEdit()->setText("肝经实证");
        c->NoteEdit()->setText("肝经左右皆高的女性");
        c->Second(kLiverPosition)->setChecked(true);
        c->SexCondition()->setChecked(true);
        c->Female()->setChecked(true);
        w.Description()->setPlainText("肝经左右两侧均偏高，宜疏肝理气。");
        w.PictureChange()->click();
        w.ScaledBox()->setChecked(true);
        Shot(w, "editor_condition_mode");
        w.Tool("确认异动")->click();
    }

    QTemporaryDir temp;
    QString pictureFile;
    std::unique_ptr<store::Database> maker;
    Launches launches;
};

int Count(store::Database& db, const char* table) {
    store::Statement s(db, std::string("SELECT count(*) FROM ") + table);
    s.Step();
    return static_cast<int>(s.ColumnInteger(0));
}

}  // namespace

class ProgrammesUiTest : public QObject {
    Q_OBJECT
private slots:
    void editorOpensInQueryModeWithEditingDisabled();
    void conditionWrittenInTheEditorIsListedForAWomanOnly();
    void duplicateNumberKeepsTheDialogOpen();
    void abandonAfterAddingAConditionLeavesNoRow();
    void addConditionIsOfferedOnceAProgrammeIsChosen();
    void deletingAProgrammeRemovesItsConditions();
    void groupDialogChoosesTheCurrentGroup();
    void conditionControlsFollowTheirOptions();
    void makerProgrammeFillsThePanelsAndTheAdviceButtons();
    void customKeysStartOnlyWhenPressed();
    void aLockedDatabaseEndsTheActionWithAMessage();
    void keyChoosersAskForTheirKindOfFile();
    void aPictureFileThatCannotBeOpenedIsReported();
};

void ProgrammesUiTest::editorOpensInQueryModeWithEditingDisabled() {
    Fixture f;
    auto w = f.Editor();
    QCOMPARE(w->windowTitle(), QString("自订专家疗程"));
    QCOMPARE(w->Status()->text(), QString("【查询疗程模式】"));
    QCOMPARE(w->Totals()->text(), QString("     0  -  [ 0 ]"));
    QVERIFY(w->Tool("新增疗程")->isEnabled());
    for (const char* caption : {"修改疗程", "删除疗程", "新增条件", "修改条件", "删除条件",
                                "确认异动", "放  弃"}) {
        QVERIFY2(!w->Tool(caption)->isEnabled(), caption);
    }
    QVERIFY(w->Description()->isReadOnly());
    QVERIFY(!w->PictureChange()->isEnabled());
    QVERIFY(!w->Conditions()->Must(1)->isEnabled());
}

void ProgrammesUiTest::conditionWrittenInTheEditorIsListedForAWomanOnly() {
    Fixture f;
    {
        auto w = f.Editor();
        w->show();
        f.MakeLiverProgramme(*w);
        QCOMPARE(w->Status()->text(), QString("【查询疗程模式】"));
        QCOMPARE(w->Totals()->text(), QString("     1  -  [ 1 ]"));
        QCOMPARE(w->ConditionGrid()->item(0, 2)->text(), QString("肝经实证"));
        QVERIFY(!w->Picture()->pixmap().isNull());
        QVERIFY(w->CustomKey(2)->isEnabled());
        QVERIFY(!w->CustomKey(1)->isEnabled());
        // Reading the stored condition back ticks what was ticked.
        QVERIFY(w->Conditions()->Second(kLiverPosition)->isChecked());
        QVERIFY(w->Conditions()->Female()->isChecked());
        Shot(*w, "editor_query_mode");
        QVERIFY(f.launches.calls.empty());
    }
    store::Statement s(*f.data.db, "SELECT ProNo, ProCond, ProAnd FROM OvPrDt");
    QVERIFY(s.Step());
    QCOMPARE(QString::fromStdString(s.ColumnText(0)), QString("A01"));
    QCOMPARE(QString::fromStdString(s.ColumnText(1)), QString("000000000000020000000002"));
    QCOMPARE(QString::fromStdString(s.ColumnText(2)), QString("000000000000000000000000"));

    {
        AnalysisWindow woman(f.AnalysisFor(false));
        woman.resize(1230, 790);
        woman.show();
        QApplication::processEvents();
        woman.Tabs()->setCurrentIndex(5);
        ProgrammesPage* page = woman.Programmes();
        QCOMPARE(page->List()->count(), 1);
        QCOMPARE(page->List()->item(0)->text(), QString("女性肝经调理"));
        QCOMPARE(page->List()->currentRow(), 0);
        QCOMPARE(PanelText(page->Description()), QString("肝经左右两侧均偏高，宜疏肝理气。"));
        QVERIFY(!page->Picture()->pixmap().isNull());
        QVERIFY(page->Picture()->isVisibleTo(&woman));
        QCOMPARE(page->PictureMode()->text(), QString("Scale"));
        QCOMPARE(page->PictureModeWords()->text(), QString("原尺寸显示"));
        QVERIFY(!page->NoProgrammeNote()->isVisibleTo(&woman));
        QVERIFY(page->CustomKey(2)->isEnabled());
        QCOMPARE(page->CustomKey(2)->toolTip(), QString("播放放松音乐"));
        Shot(woman, "analysis_page6_programme");
    }
    Fixture m;
    {
        auto w = m.Editor();
        m.MakeLiverProgramme(*w);
    }
    AnalysisWindow man(m.AnalysisFor(true));
    QCOMPARE(man.Programmes()->List()->count(), 0);
    QCOMPARE(PanelText(man.Programmes()->Description()), QString());
    QVERIFY(!man.Programmes()->Picture()->isVisibleTo(&man));
    // Not a blank page: the note says none of the user's programmes matches and points to
    // the editor where programmes are written.
    man.Tabs()->setCurrentIndex(5);
    QVERIFY(man.Programmes()->NoProgrammeNote()->isVisibleTo(&man));
    QVERIFY(man.Programmes()->NoProgrammeNote()->text().contains("自订专家疗程"));
}

void ProgrammesUiTest::duplicateNumberKeepsTheDialogOpen() {
    Fixture f;
    auto w = f.Editor();
    w->onProgrammeDialog = [](ProgrammeDialog& d) {
        d.Number()->setText("A01");
        d.Name()->setText("肝经调理");
        d.SaveButton()->click();
    };
    w->Tool("新增疗程")->click();
    bool stayedOpen = false;
    w->onProgrammeDialog = [&](ProgrammeDialog& d) {
        QCOMPARE(d.windowTitle(), QString("专家疗程异动"));
        QVERIFY(!d.SaveButton()->isEnabled());
        d.Number()->setText("  ");
        QVERIFY(!d.SaveButton()->isEnabled());
        d.Number()->setText("a01");
        d.Name()->setText("另一个");
        QCOMPARE(d.Name()->toolTip(), QString("另一个"));
        Shot(d, "programme_dialog");
        d.SaveButton()->click();
        stayedOpen = d.isVisible();
        d.LeaveButton()->click();
    };
    w->Tool("新增疗程")->click();
    QVERIFY(stayedOpen);
    QCOMPARE(f.messages.shown.back().second,
             std::string("您所输入的群组编号已经与另一群组 [ 肝经调理 ] 重复!!请重新指定另一个编号。"));
    QCOMPARE(f.messages.shown.back().first, int(kInformAttention));
    QCOMPARE(f.tones, std::vector<int>{1});
    QCOMPARE(Count(*f.data.db, "OvPro"), 1);

    // Changing keeps the number, which cannot be edited.
    w->onProgrammeDialog = [](ProgrammeDialog& d) {
        QVERIFY(d.Number()->isReadOnly());
        QCOMPARE(d.Number()->text(), QString("A01"));
        d.Name()->setText("肝经调理（改）");
        d.SaveButton()->click();
    };
    w->Tool("修改疗程")->click();
    QCOMPARE(w->ProgrammeGrid()->item(0, 2)->text(), QString("肝经调理（改）"));
}

void ProgrammesUiTest::addConditionIsOfferedOnceAProgrammeIsChosen() {
    Fixture f;
    auto w = f.Editor();
    w->onProgrammeDialog = [](ProgrammeDialog& d) {
        d.Number()->setText("C1");
        d.SaveButton()->click();
    };
    w->Tool("新增疗程")->click();
    // Still in the programme grid: the new programme is chosen, a condition can be added.
    QVERIFY(w->Tool("新增条件")->isEnabled());
    QVERIFY(w->Tool("新增疗程")->isEnabled());
    QVERIFY(!w->Tool("修改条件")->isEnabled());
    w->Tool("新增条件")->click();
    QCOMPARE(w->Status()->text(), QString("【新增条件模式】"));
    w->Conditions()->NameEdit()->setText("肺经虚证");
    w->Conditions()->Second(1)->setChecked(true);
    w->Tool("确认异动")->click();
    QCOMPARE(w->Totals()->text(), QString("     1  -  [ 1 ]"));
}

void ProgrammesUiTest::abandonAfterAddingAConditionLeavesNoRow() {
    Fixture f;
    auto w = f.Editor();
    w->onProgrammeDialog = [](ProgrammeDialog& d) {
        d.Number()->setText("B1");
        d.SaveButton()->click();
    };
    w->Tool("新增疗程")->click();
    FocusIn(w->ConditionGrid());
    QVERIFY(w->Tool("新增条件")->isEnabled());
    QVERIFY(!w->Tool("新增疗程")->isEnabled());
    w->Tool("新增条件")->click();
    QCOMPARE(w->Status()->text(), QString("【新增条件模式】"));
    QCOMPARE(w->ConditionGrid()->rowCount(), 1);
    QVERIFY(!w->Tool("离  开")->isEnabled());
    QVERIFY(!w->ProgrammeGrid()->isEnabled());
    QVERIFY(!w->Description()->isReadOnly());
    w->Conditions()->NameEdit()->setText("不要了");
    w->Tool("放  弃")->click();
    QCOMPARE(w->Status()->text(), QString("【查询疗程模式】"));
    QCOMPARE(w->ConditionGrid()->rowCount(), 0);
    QCOMPARE(Count(*f.data.db, "OvPrDt"), 0);
}

void ProgrammesUiTest::deletingAProgrammeRemovesItsConditions() {
    Fixture f;
    auto w = f.Editor();
    f.MakeLiverProgramme(*w);
    FocusIn(w->ProgrammeGrid());
    f.messages.answers = {false};
    w->Tool("删除疗程")->click();
    QCOMPARE(Count(*f.data.db, "OvPro"), 1);
    QCOMPARE(f.messages.shown.back().second, std::string("您确定要删除【女性肝经调理】这笔疗程群组吗 ?"));
    f.messages.answers = {true};
    w->Tool("删除疗程")->click();
    QCOMPARE(Count(*f.data.db, "OvPro"), 0);
    QCOMPARE(Count(*f.data.db, "OvPrDt"), 0);
    QCOMPARE(w->Totals()->text(), QString("     0  -  [ 0 ]"));
    QVERIFY(!w->Tool("删除疗程")->isEnabled());
}

void ProgrammesUiTest::groupDialogChoosesTheCurrentGroup() {
    Fixture f;
    for (const auto& [grp, name] : {std::pair{"G1", "一般调理"}, std::pair{"G2", "妇科调理"}}) {
        store::Statement s(*f.data.db, "INSERT INTO OvProGP (ProGrp, ProName) VALUES (?1, ?2)");
        s.Bind(1, std::string(grp)).Bind(2, std::string(name));
        s.Run();
    }
    auto w = f.Editor();
    QCOMPARE(w->GroupName()->text(), QString("一般调理"));
    w->onGroupDialog = [](QDialog& d) {
        auto& g = static_cast<ProgrammeGroupDialog&>(d);
        QCOMPARE(g.windowTitle(), QString("疗程群组异动"));
        QCOMPARE(g.Grid()->rowCount(), 2);
        g.Grid()->selectRow(1);
        Shot(g, "group_dialog");
        g.SaveButton()->click();
    };
    w->Tool("群组资料")->click();
    QCOMPARE(w->GroupName()->text(), QString("妇科调理"));
    w->onGroupDialog = [](QDialog& d) {
        auto& g = static_cast<ProgrammeGroupDialog&>(d);
        g.Grid()->selectRow(0);
        g.LeaveButton()->click();
    };
    w->Tool("群组资料")->click();
    QCOMPARE(w->GroupName()->text(), QString("妇科调理"));
}

void ProgrammesUiTest::conditionControlsFollowTheirOptions() {
    ConditionPanel p;
    p.SetEditable(true);
    p.EnergyRange()->setChecked(true);
    QVERIFY(!p.First(1)->isEnabled());
    QVERIFY(p.EnergyValue()->isEnabled());
    p.EnergyComparison()->setCurrentIndex(1);
    p.EnergyValue()->setValue(40);
    QVERIFY(!p.AgeLow()->isEnabled());
    p.AgeAtLeast()->setChecked(true);
    p.AgeAtMost()->setChecked(true);
    p.AgeHigh()->setValue(50);
    p.AgeLow()->setValue(60);
    QCOMPARE(p.AgeHigh()->value(), 60);
    p.AgeHigh()->setValue(30);
    QCOMPARE(p.AgeLow()->value(), 30);
    QVERIFY(!p.Female()->isEnabled());
    p.SexCondition()->setChecked(true);
    QVERIFY(p.Female()->isEnabled());
    const ConditionCode code = BuildConditionCode(p.Controls());
    QCOMPARE(QString::fromStdString(code.ProCond), QString("500000000000000000000031"));
    QCOMPARE(code.ProEng, 40.0);
}

void ProgrammesUiTest::makerProgrammeFillsThePanelsAndTheAdviceButtons() {
    Fixture f;
    AnalysisWindow w(f.AnalysisFor(false));
    w.resize(1230, 790);
    w.show();
    QApplication::processEvents();
    w.Tabs()->setCurrentIndex(3);
    QListWidget* list = w.MakerProgrammeList();
    QVERIFY(w.MakerProgrammes()->isVisibleTo(&w));
    QCOMPARE(list->count(), 1);
    QCOMPARE(list->item(0)->text(), QString("女性肝经实证（测试）"));
    QCOMPARE(list->currentRow(), -1);
    MeridianListPage* meridian = w.MeridianAnalysisPage();
    MeridianListPage* prescription = w.PrescriptionPage();
    MeridianListPage* advice = w.HealthAdvicePage();
    QVERIFY(!prescription->AdviceButton(0)->isEnabled());
    // The status line says what the disabled buttons wait for, after the page's own text.
    QVERIFY(w.GuidanceText()->text().startsWith("请至【辨证项目】中点选需要详细说明的医方建议数据。"));
    QVERIFY(w.GuidanceText()->text().contains("【多经络分析】"));
    QCOMPARE(prescription->Panel(0)->Caption()->text(), QString("详细说明"));

    list->setCurrentRow(0);
    QCOMPARE(w.GuidanceText()->text(), QString("请至【辨证项目】中点选需要详细说明的医方建议数据。"));
    // The panels name the programme and the advice they show.
    QCOMPARE(prescription->Panel(0)->Caption()->text(), QString("针灸 — 女性肝经实证（测试）"));
    QCOMPARE(advice->Panel(0)->Caption()->text(), QString("营养素 — 女性肝经实证（测试）"));
    QCOMPARE(meridian->Panel(0)->Caption()->text(), QString("详细说明 — 女性肝经实证（测试）"));
    const TherapyProgramme* p = w.Session().MakerProgrammeNamed("女性肝经实证（测试）");
    QVERIFY(p);
    QCOMPARE(PanelText(meridian->Panel(0)), QString::fromStdString(p->ProData));
    QCOMPARE(PanelText(meridian->Panel(1)), QString());
    QCOMPARE(PanelText(prescription->Panel(0)), QString::fromStdString(p->ProMed[0]));
    QCOMPARE(PanelText(advice->Panel(0)), QString::fromStdString(p->ProHel[0]));
    QVERIFY(prescription->AdviceButton(0)->isChecked());
    QVERIFY(advice->AdviceButton(0)->isChecked());
    for (MeridianListPage* page : {meridian, prescription, advice}) QCOMPARE(page->Selected(), -1);
    Shot(w, "floating_list_maker_programme");
    for (int i = 0; i < 3; ++i) {
        QVERIFY(prescription->AdviceButton(i)->isEnabled());
        prescription->AdviceButton(i)->click();
        QCOMPARE(PanelText(prescription->Panel(0)), QString::fromStdString(p->ProMed[i]));
        QVERIFY(prescription->AdviceButton(i)->isChecked());
        if (i < 2) Shot(w, ("advice_prescription_" + std::to_string(i + 1)).c_str());
    }
    w.Tabs()->setCurrentIndex(4);
    for (int i = 0; i < 5; ++i) {
        QVERIFY(advice->AdviceButton(i)->isEnabled());
        advice->AdviceButton(i)->click();
        QCOMPARE(PanelText(advice->Panel(0)), QString::fromStdString(p->ProHel[i]));
        Shot(w, ("advice_health_" + std::to_string(i + 1)).c_str());
    }
    QCOMPARE(advice->Panel(0)->Caption()->text(), QString("按摩 — 女性肝经实证（测试）"));
    // Choosing a meridian entry ends the programme's display: buttons off, list cleared.
    advice->List()->setCurrentRow(0);
    QVERIFY(!advice->AdviceButton(0)->isEnabled());
    QVERIFY(list->selectedItems().isEmpty());
    QCOMPARE(advice->Panel(0)->Caption()->text(), QString("详细说明"));
    QVERIFY(w.GuidanceText()->text().contains("【多经络分析】"));
    w.Tabs()->setCurrentIndex(3);
    QVERIFY(!prescription->AdviceButton(0)->isEnabled());
    // Choosing the programme again, then changing pages keeps the buttons on.
    list->setCurrentRow(0);
    w.Tabs()->setCurrentIndex(2);
    w.Tabs()->setCurrentIndex(4);
    QVERIFY(advice->AdviceButton(1)->isEnabled());
    // A man's measurement matches no programme of the maker's made for women.
    Fixture m;
    AnalysisWindow man(m.AnalysisFor(true));
    QCOMPARE(man.MakerProgrammeList()->count(), 0);
}

void ProgrammesUiTest::customKeysStartOnlyWhenPressed() {
    Fixture f;
    {
        auto w = f.Editor();
        f.MakeLiverProgramme(*w);
        w->CustomKey(2)->click();
        QCOMPARE(f.launches.calls.size(), std::size_t(1));
        QCOMPARE(f.launches.calls[0].first, std::string("/usr/bin/music-player"));
        QCOMPARE(f.launches.calls[0].second, std::string("relax.ogg"));
    }
    f.launches.calls.clear();
    AnalysisWindow w(f.AnalysisFor(false));
    w.Tabs()->setCurrentIndex(5);
    QVERIFY(f.launches.calls.empty());
    w.Programmes()->CustomKey(2)->click();
    QCOMPARE(f.launches.calls.size(), std::size_t(1));
    QCOMPARE(f.launches.calls[0].first, std::string("/usr/bin/music-player"));
    QCOMPARE(f.launches.calls[0].second, std::string("relax.ogg"));
    // A key that is not enabled starts nothing even when its signal comes.
    w.Programmes()->CustomKey(1)->click();
    QCOMPARE(f.launches.calls.size(), std::size_t(1));
}

void ProgrammesUiTest::aLockedDatabaseEndsTheActionWithAMessage() {
    QTemporaryDir dir;
    const std::filesystem::path file = std::filesystem::path(dir.path().toStdString()) / "main.mdb";
    store::WriteEmptyDatabase(file, store::FileLayout::kMain);
    store::Database db(file, store::OpenMode::kSharedReadWrite);
    store::Database other(file, store::OpenMode::kSharedReadWrite);
    other.Execute("BEGIN EXCLUSIVE");
    test::ScriptedMessages messages;
    ProgrammeEditorWindow w({db, messages, {}, {}});
    QCOMPARE(messages.shown.size(), std::size_t(1));
    QCOMPARE(messages.shown.back().first, int(kInformImportant));
    bool stayedOpen = false;
    w.onProgrammeDialog = [&](ProgrammeDialog& d) {
        d.Number()->setText("C1");
        d.SaveButton()->click();
        stayedOpen = d.isVisible();
        d.LeaveButton()->click();
    };
    w.Tool("新增疗程")->click();
    QVERIFY(stayedOpen);
    QCOMPARE(messages.shown.size(), std::size_t(2));
    QCOMPARE(w.Status()->text(), QString("【查询疗程模式】"));
    other.Execute("ROLLBACK");
    w.onProgrammeDialog = [](ProgrammeDialog& d) {
        d.Number()->setText("C1");
        d.SaveButton()->click();
    };
    w.Tool("新增疗程")->click();
    QCOMPARE(w.ProgrammeGrid()->rowCount(), 1);
}

// The chosen picture was removed before it was read: the message names the file and the
// picture already there stays.
void ProgrammesUiTest::aPictureFileThatCannotBeOpenedIsReported() {
    Fixture f;
    auto w = f.Editor();
    w->show();
    f.MakeLiverProgramme(*w);
    QVERIFY(!w->Picture()->pixmap().isNull());
    FocusIn(w->ConditionGrid());
    w->Tool("修改条件")->click();
    QVERIFY(w->PictureChange()->isEnabled());
    f.pictureFile = f.temp.filePath("gone.png");
    f.messages.shown.clear();
    w->PictureChange()->click();
    QCOMPARE(f.messages.shown.size(), std::size_t{1});
    QCOMPARE(f.messages.shown[0].first, int(kInformAttention));
    const QString text = QString::fromStdString(f.messages.shown[0].second);
    QVERIFY2(text.startsWith("无法打开图片档案 " + f.pictureFile), qPrintable(text));
    QVERIFY2(text.contains("详细信息："), qPrintable(text));
    QVERIFY(!w->Picture()->pixmap().isNull());
}

QTEST_MAIN(ProgrammesUiTest)
#include "programmes_ui_test.moc"

// Each custom key's two "..." buttons choose a program and a parameter file with their own
// filters (a program among all files outside Windows) and write the choice into their field.
void ProgrammesUiTest::keyChoosersAskForTheirKindOfFile() {
    Fixture f;
    auto w = f.Editor();
    bool checked = false;
    w->onProgrammeDialog = [&](ProgrammeDialog& d) {
        std::vector<FileKind> asked;
        d.chooseFile = [&](FileKind kind) {
            asked.push_back(kind);
            return kind == FileKind::kProgram ? QString("/usr/bin/player") : QString("relax.ogg");
        };
        QStringList headings;
        for (QLabel* label : d.findChildren<QLabel*>()) headings << label->text();
        QVERIFY(headings.contains("参数与档案"));
        QList<QPushButton*> browse;
        for (QPushButton* b : d.findChildren<QPushButton*>()) {
            if (b->text() == "...") browse << b;
        }
        QCOMPARE(browse.size(), 8);
        browse[2]->click();  // key 2: program, then parameter
        browse[3]->click();
        QCOMPARE(asked, (std::vector<FileKind>{FileKind::kProgram, FileKind::kAnyFile}));
        QCOMPARE(d.KeyProgram(2)->text(), QString("/usr/bin/player"));
        QCOMPARE(d.KeyParameter(2)->text(), QString("relax.ogg"));
        checked = true;
        d.LeaveButton()->click();
    };
    w->Tool("新增疗程")->click();
    QVERIFY(checked);
}
