// The measuring window on the offscreen platform, over the simulated instrument on a fake
// clock: a pump that lets Qt's events run and moves simulated time on.

#include "measuring/ui/measuringwindow.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include "device/instrument.h"
#include "device/sim/simeventpump.h"
#include "measuring/ui/gaugewidget.h"
#include "measuring/ui/measuringgrid.h"
#include "measuring/ui/parameterspanel.h"
#include "measuring/ui/pointpanel.h"
#include "measuring/ui/readingspanel.h"
#include "records/ui/manualentrygrid.h"
#include "records/ui/manualentrywindow.h"
#include "sessionfixture.h"
#include "support/qtsimpump.h"
#include "support/simrig.h"

using namespace olva;
using namespace olva::measuring;

namespace {

struct WindowRig : olva::test::BasicSimRig<olva::test::QtSimPump> {
    WindowRig() : BasicSimRig(5000) {
        stack.Connect();
        instrument->SetOperator(VirtualOperator::Points());
        // Short points keep the simulated runs short.
        settings.measuring.userProgramme = true;
        settings.measuring.ldsTimeMs = 500;
        settings.measuring.dssTimeMs = 100;
    }

    MeasuringWindowContext Context() {
        MeasuringContext session{link, connection, clock, pump, messages, meridians, record,
                                 subject, points, [this] { ++viewResets; },
                                 [] { return measuring::test::kNow; }};
        return {
            .session = session,
            .options = settings.measuring,
            .fullScales = settings.fullScales,
            .storeOptions =
                [this](const MeasuringOptions& kept) {
                    settings.measuring = kept;
                    ++saves;
                },
            .dataFolder = std::filesystem::path(OLVA_SHARE_BUILD_DIR),
            .save = {},
            .read = {},
            // The manual entry window on the current measurement, as the program opens it.
            .manualEntry =
                [this, session](QWidget* over) {
                    records::OpenManualEntryWindow(
                        over, {messages, meridians.Order(), session.now, session.resetViewState},
                        record);
                },
            .analysis = analysis,
            .compare = {},
        };
    }

    measuring::test::ScriptedMessages messages;
    MeridianModel meridians;
    Settings settings;
    MeasurementRecord record;
    CurrentSubject subject;
    int points = 0;
    int saves = 0;
    int viewResets = 0;
    std::function<void()> analysis;
};

}  // namespace

class MeasuringWindowTest : public QObject {
    Q_OBJECT
private slots:
    void opensIdleWithTheRecordOnDisplay();
    void handsFreeRunFillsTheGrid();
    void menusAreLockedDuringARun();
    void qualityModeColoursTheScores();
    void closingWritesTheSettings();
    void analysisAdvancesTheCounter();
    void clearEmptiesTheTable();
    void manualEntryChangesTheRecord();
    void pictureKindReloadsThePicture();
    void staysOpenAfterAWindowOpenedFromIt();
    void remeasureTakesTheDoubtfulPointsAgain();
    void potentialBadgeOpensThePotentialMenu();
    void storingSaysWhereTheMeasurementWent();
};

void MeasuringWindowTest::opensIdleWithTheRecordOnDisplay() {
    WindowRig rig;
    rig.record.ME.fill(40);
    rig.record.ME[3] = 0;
    rig.subject.CustNo = "A-17";
    rig.subject.Sex = false;
    MeasuringWindow w(rig.Context());
    QCOMPARE(w.windowTitle(), QStringLiteral("经络测量"));
    QCOMPARE(w.MeasureAction()->text(), QStringLiteral("经络测量"));
    QCOMPARE(w.MeasureAction()->toolTip(), QStringLiteral("经络能量数据测量"));
    QCOMPARE(w.StartAction()->toolTip(), QStringLiteral("启动检测功能"));
    QCOMPARE(w.ExitAction()->text(), QStringLiteral("离  开"));
    QVERIFY(w.MeasureAction()->isEnabled());
    QVERIFY(!w.StopAction()->isEnabled());
    QVERIFY(!w.StartAction()->isEnabled());
    QVERIFY(!w.AnalysisAction()->isEnabled());  // not complete, and no analysis window
    QVERIFY(!w.CompareAction()->isEnabled());
    QVERIFY(!w.SaveAction()->isEnabled());  // no database
    QVERIFY(w.ClearAction()->isEnabled());
    QVERIFY(w.EntryAction()->isEnabled());
    QCOMPARE(w.Readings()->ProgressDisplay()->text(), QStringLiteral("off"));
    QCOMPARE(w.Readings()->QualityText()->text(), QStringLiteral("0.0"));
    QCOMPARE(w.Grid()->CellText(1), QStringLiteral("40"));
    QCOMPARE(w.Grid()->CellText(4), QString());
    QCOMPARE(w.Grid()->Table()->horizontalHeaderItem(7)->text(), QStringLiteral("肝经"));
    QCOMPARE(w.Grid()->Table()->verticalHeaderItem(1)->text(), QStringLiteral("右  侧"));
    QCOMPARE(w.SubjectNumberLabel()->text(), QStringLiteral("A-17"));
    QCOMPARE(w.SexButton()->text(), QStringLiteral("女  性"));
    QCOMPARE(w.AverageLabel()->text(), QStringLiteral("40.0"));
    QVERIFY(w.ProgrammeAction(true)->isChecked());
    QCOMPARE(w.Parameters()->LdsDisplay()->text(), QStringLiteral("0.5"));
    QVERIFY(w.Parameters()->LdsSpinner()->isEnabled());
    w.SexButton()->click();
    QVERIFY(rig.subject.Sex);
    QCOMPARE(w.SexButton()->text(), QStringLiteral("男  性"));
}

// The badge looks like a button: a click offers the potentials of the "检测电位" menu.
void MeasuringWindowTest::potentialBadgeOpensThePotentialMenu() {
    WindowRig rig;
    MeasuringWindow w(rig.Context());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTest::mouseClick(w.Potential(), Qt::LeftButton);
    QTRY_COMPARE(QApplication::activePopupWidget(), static_cast<QWidget*>(w.PotentialMenu()));
    w.PotentialAction(true)->trigger();
    w.PotentialMenu()->close();
    QVERIFY(w.Potential()->High());
    // Locked, as the menu is, while it cannot be used.
    w.PotentialMenu()->setEnabled(false);
    QTest::mouseClick(w.Potential(), Qt::LeftButton);
    QVERIFY(QApplication::activePopupWidget() == nullptr);
}

void MeasuringWindowTest::storingSaysWhereTheMeasurementWent() {
    WindowRig rig;
    rig.record.ME.fill(40);
    rig.record.MeDate = EncodeDateTime({2026, 12, 13, 10, 30, 0});
    MeasuringWindowContext context = rig.Context();
    bool answer = false;
    context.save = [&](QWidget*) {
        rig.subject.CustNo = "P001";
        rig.subject.Name = "王小明";
        return answer;
    };
    MeasuringWindow w(std::move(context));
    QVERIFY(w.SaveAction()->isEnabled());
    // Left without storing: nothing is said.
    const QString before = w.StatusLine()->text();
    w.SaveAction()->trigger();
    QCOMPARE(w.StatusLine()->text(), before);
    answer = true;
    w.SaveAction()->trigger();
    QVERIFY2(w.StatusLine()->text().startsWith("已储存至 P001 王小明 "),
             qPrintable(w.StatusLine()->text()));
    QVERIFY(w.StatusLine()->text().endsWith(" 10:30"));
}

void MeasuringWindowTest::handsFreeRunFillsTheGrid() {
    WindowRig rig;
    rig.analysis = [] {};
    MeasuringWindow w(rig.Context());
    bool pictureDuringRun = false;
    int tracesDuringRun = 0;
    QString gaugeLabelsSeen;
    rig.pump.sim.PostAt(rig.clock.NowMs() + 700, [&] {
        pictureDuringRun = w.Points()->PictureShown();
        tracesDuringRun = w.Gauge()->TracePieces();
        QVERIFY(w.StopAction()->isEnabled());
        QVERIFY(!w.MeasureAction()->isEnabled());
        QVERIFY(!w.ExitAction()->isEnabled());
        QVERIFY(!w.ModeToggle()->isEnabled());
        QCOMPARE(w.Gauge()->PointMs(), 600);
    });
    w.MeasureAction()->trigger();
    QVERIFY(!w.Session().Running());
    QVERIFY(pictureDuringRun);
    QVERIFY(tracesDuringRun > 0);
    const VirtualSubject subject = VirtualSubject::Plausible();
    for (int k = 1; k <= 24; ++k) {
        QCOMPARE(w.Grid()->CellText(k),
                 QString::fromStdString(GridValueText(subject.standardMicroAmps[k - 1])).trimmed());
    }
    QVERIFY(w.AnalysisAction()->isEnabled());
    QVERIFY(w.MeasureAction()->isEnabled());
    QVERIFY(!w.Points()->PictureShown());
    QCOMPARE(w.Readings()->ProgressDisplay()->text(), QStringLiteral("off"));
    QCOMPARE(w.StatusLine()->text(), QString());
    QVERIFY(!w.DateLabel()->text().isEmpty());
    QCOMPARE(rig.instrument->CommandLog().back(), std::string("X0000"));
}

void MeasuringWindowTest::menusAreLockedDuringARun() {
    WindowRig rig;
    MeasuringWindow w(rig.Context());
    bool potentialLocked = false, programmeLocked = false, spinnersLocked = false;
    rig.pump.sim.PostAt(rig.clock.NowMs() + 300, [&] {
        potentialLocked = !w.PotentialMenu()->isEnabled();
        programmeLocked = !w.ProgrammeMenu()->isEnabled();
        spinnersLocked = !w.Parameters()->LdsSpinner()->isEnabled();
        w.StopAction()->trigger();
    });
    w.MeasureAction()->trigger();
    QVERIFY(potentialLocked);
    QVERIFY(programmeLocked);
    QVERIFY(spinnersLocked);
    QVERIFY(w.PotentialMenu()->isEnabled());
    QVERIFY(w.Parameters()->LdsSpinner()->isEnabled());
}

void MeasuringWindowTest::qualityModeColoursTheScores() {
    WindowRig rig;
    rig.record.ME.fill(40);
    rig.record.Quality[0] = 95;
    rig.record.Quality[1] = 70;
    rig.record.Quality[2] = -20;
    MeasuringWindow w(rig.Context());
    w.ModeToggle()->click();
    QCOMPARE(w.Grid()->Mode(), GridMode::kQuality);
    QCOMPARE(w.Grid()->Caption()->text(), QStringLiteral("测量检定值"));
    QCOMPARE(w.Grid()->CellText(1), QStringLiteral("95.0"));
    QCOMPARE(w.Grid()->CellColour(1), QColor(53, 210, 45));
    QCOMPARE(w.Grid()->CellColour(2), QColor(128, 128, 0));
    QCOMPARE(w.Grid()->CellText(3), QStringLiteral("0.0"));
    QCOMPARE(w.Grid()->CellColour(3), QColor(255, 0, 0));
    w.ModeToggle()->click();
    QCOMPARE(w.Grid()->Caption()->text(), QStringLiteral("经络能量测定值"));
}

void MeasuringWindowTest::closingWritesTheSettings() {
    WindowRig rig;
    {
        MeasuringWindow w(rig.Context());
        w.InputAction(2)->trigger();
        w.ModeAction(false)->trigger();
        w.SoundAction(Sound::kMute)->trigger();
        w.PictureAction(PictureKind::kComposite)->trigger();
        w.PotentialAction(true)->trigger();
        w.Parameters()->LdsSpinner()->setValue(40);
        w.Parameters()->SensitivitySpinner()->setValue(23);
        QCOMPARE(w.Parameters()->SensitivityDisplay()->text(), QStringLiteral("2.3"));
        w.show();
        w.ExitAction()->trigger();
        QVERIFY(!w.isVisible());
    }
    QCOMPARE(rig.saves, 1);
    QCOMPARE(rig.settings.measuring.input, 2);
    QVERIFY(!rig.settings.measuring.automatic);
    QVERIFY(rig.settings.measuring.sound == Sound::kMute);
    QVERIFY(rig.settings.measuring.pictureKind == PictureKind::kComposite);
    QCOMPARE(rig.settings.measuring.ldsTimeMs, 4000);
    QCOMPARE(rig.settings.measuring.sensitivityMicroAmps, 2.3);
    QVERIFY(rig.record.MeVota);
}

void MeasuringWindowTest::analysisAdvancesTheCounter() {
    WindowRig rig;
    rig.instrument->SetMeasurementCounter(41);
    rig.record.ME.fill(30);
    rig.points = 12;
    int opened = 0;
    rig.analysis = [&opened] { ++opened; };
    MeasuringWindow w(rig.Context());
    QVERIFY(w.AnalysisAction()->isEnabled());
    w.AnalysisAction()->trigger();
    QCOMPARE(opened, 1);
    QCOMPARE(rig.instrument->MeasurementCounter(), 42u);
    QCOMPARE(rig.points, 0);
    w.AnalysisAction()->trigger();
    QCOMPARE(rig.instrument->MeasurementCounter(), 42u);
}

void MeasuringWindowTest::clearEmptiesTheTable() {
    WindowRig rig;
    rig.record.ME.fill(30);
    rig.subject.CustNo = "C1";
    rig.subject.Name = "赵";
    MeasuringWindow w(rig.Context());
    rig.messages.answers = {true};
    w.ClearAction()->trigger();
    QCOMPARE(rig.messages.shown.back().first, 1);
    QCOMPARE(w.Grid()->CellText(5), QString());
    QCOMPARE(w.SubjectNumberLabel()->text(), QString());
    QCOMPARE(w.SubjectNameLabel()->text(), QString());
    QVERIFY(!w.ClearAction()->isEnabled());
    QCOMPARE(w.AverageLabel()->text(), QString());
}

void MeasuringWindowTest::manualEntryChangesTheRecord() {
    WindowRig rig;
    MeasuringWindow w(rig.Context());
    QTimer::singleShot(0, [&] {
        auto* entry = qobject_cast<records::ManualEntryWindow*>(QApplication::activeModalWidget());
        QVERIFY(entry);
        QCOMPARE(entry->windowTitle(), QStringLiteral("经络能量数据输入"));
        QTest::keyClicks(entry->Grid(), "42");
        QTest::keyClick(entry->Grid(), Qt::Key_Return);
        entry->PotentialChoice(true)->trigger();
        entry->Store();
    });
    w.EntryAction()->trigger();
    QCOMPARE(rig.record.ME[0], 42.0);
    QVERIFY(rig.record.MeVota);
    QCOMPARE(w.Grid()->CellText(1), QStringLiteral("42"));
    QVERIFY(w.PotentialAction(true)->isChecked());
    QVERIFY(rig.viewResets >= 1);
}

void MeasuringWindowTest::pictureKindReloadsThePicture() {
    WindowRig rig;
    MeasuringWindow w(rig.Context());
    QString before, after;
    rig.pump.sim.PostAt(rig.clock.NowMs() + 100, [&] {
        before = w.Points()->EnglishName()->text();
        w.PictureAction(PictureKind::kDrawing)->trigger();
        after = w.Points()->PointText()->text();
        QVERIFY(w.Points()->PictureShown());
        w.StopAction()->trigger();
    });
    w.MeasureAction()->trigger();
    QCOMPARE(before, QStringLiteral("Lung Meridian(LU)"));
    QCOMPARE(after, QStringLiteral("太渊 LU9"));
    QCOMPARE(w.Session().Parameters().pictureKind, PictureKind::kDrawing);
}

void MeasuringWindowTest::staysOpenAfterAWindowOpenedFromIt() {
    WindowRig rig;
    MeasuringWindow w(rig.Context());
    bool hiddenMeanwhile = false;
    bool visibleAfterwards = false;
    QTimer::singleShot(0, [&] {
        QTimer::singleShot(0, [&] {
            hiddenMeanwhile = !w.isVisible();
            auto* entry =
                qobject_cast<records::ManualEntryWindow*>(QApplication::activeModalWidget());
            QVERIFY(entry);
            entry->AbandonButton()->click();
        });
        w.EntryAction()->trigger();
        // Back in the measuring window's own loop: still open.
        QTimer::singleShot(0, [&] {
            visibleAfterwards = w.isVisible();
            w.ExitAction()->trigger();
        });
    });
    w.exec();
    QVERIFY(hiddenMeanwhile);
    QVERIFY(visibleAfterwards);
    QCOMPARE(rig.saves, 1);
}

void MeasuringWindowTest::remeasureTakesTheDoubtfulPointsAgain() {
    WindowRig rig;
    VirtualOperator op = VirtualOperator::Points();
    const std::vector<int> unsteady{3, 11, 20};
    for (int k : unsteady) op.unsteadyPoints.push_back(rig.meridians.Position(k).point);
    rig.instrument->SetOperator(op);
    rig.instrument->SetSubject(VirtualSubject::Uniform(40.0));
    // The operator watches the window: the point it shows is the one touched.
    MeasuringWindowContext context = rig.Context();
    context.pointShown = [&rig](int point) { rig.instrument->LeadOperator(point); };
    MeasuringWindow w(context);
    QCOMPARE(w.RemeasureButton()->text(), QStringLiteral("重测"));
    QVERIFY(!w.RemeasureButton()->isEnabled());
    w.MeasureAction()->trigger();
    QCOMPARE(w.StatusLine()->text(), QStringLiteral("3 个测定点品质偏低，可按 [重测] 重新测量"));
    QVERIFY(w.RemeasureButton()->isEnabled());
    // Marked in both display modes, the other cells not.
    for (int pass = 0; pass < 2; ++pass) {
        for (int k = 1; k <= 24; ++k) {
            const bool marked = std::count(unsteady.begin(), unsteady.end(), k) > 0;
            QCOMPARE(w.Grid()->Doubtful(k), marked);
        }
        w.ModeToggle()->click();
    }
    QCOMPARE(w.Grid()->Mode(), GridMode::kValues);
    w.RemeasureButton()->click();
    QVERIFY(!w.Session().Running());
    for (int p = 0; p < 24; ++p) QVERIFY(rig.record.Quality[p] >= 60.0);
    for (int k = 1; k <= 24; ++k) QVERIFY(!w.Grid()->Doubtful(k));
    QVERIFY(!w.RemeasureButton()->isEnabled());
    QVERIFY(w.MeasureAction()->isEnabled());
    QVERIFY(w.StatusLine()->text().startsWith(QStringLiteral("重测完毕：3 个测定点")));
    QVERIFY(rig.messages.shown.empty());
}

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    MeasuringWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "measuringwindow_test.moc"
