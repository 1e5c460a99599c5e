// The calibration and locator windows on the offscreen platform, over the simulated
// instrument on a fake clock: a pump that lets Qt's events run and moves simulated time on.

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include "measuring/calibrationrules.h"
#include "measuring/ui/calibrationgauge.h"
#include "measuring/ui/calibrationwindow.h"
#include "measuring/ui/locatorwindow.h"
#include "measuring/ui/signallamp.h"
#include "support/qtsimpump.h"
#include "support/scriptedmessages.h"
#include "support/simrig.h"

using namespace olva;
using namespace olva::measuring;

namespace {

struct Rig : olva::test::BasicSimRig<olva::test::QtSimPump> {
    explicit Rig(const char* version) : BasicSimRig(5000, version) {
        Connect();
        VirtualOperator op = VirtualOperator::EveryRun();
        op.approachMs = 50;
        op.sweepFromMm = 15.0;
        op.sweepToMm = -15.0;
        op.sweepMs = 3000;
        instrument->SetOperator(op);
        settings.calibration.date = "2025/11/03";
    }

    CalibrationContext Calibration() {
        return {link,
                connection,
                clock,
                pump,
                messages,
                CalibrationSettingsFrom(settings),
                [this](const CalibrationSettings& values) {
                    StoreCalibrationSettings(values, settings);
                    ++saves;
                    return saveResult;
                },
                [] { return std::string("2026/12/13"); }};
    }
    LocatorContext Locator() {
        return {link,
                connection,
                clock,
                pump,
                settings.locator,
                settings.fullScales.probeStandard,
                [this](const LocatorSettings& kept) {
                    settings.locator = kept;
                    ++saves;
                }};
    }
    // Runs `action` from the event loop of a run once simulated time reached `ms` from now.
    void After(uint32_t ms, std::function<void()> action) {
        pump.sim.PostAt(clock.NowMs() + ms, std::move(action));
    }

    olva::test::ScriptedMessages messages;
    Settings settings;
    int saves = 0;
    SettingsFileResult saveResult;
};

const char* kPlain = "OLVA6-20040101-A01";

}  // namespace

class CalibrationWindowsTest : public QObject {
    Q_OBJECT
private slots:
    void SettingsCalibrationEndToEnd() {
        Rig rig(kPlain);
        rig.instrument->SetReferenceCounts(3600, 3500);
        CalibrationWindow window(rig.Calibration());
        window.show();
        QVERIFY(window.MetersPanel()->isVisible());
        QVERIFY(!window.RegisterPanel()->isVisible());
        QCOMPARE(window.ValueDisplay(CalibrationPhase::kStandard)->text(), QStringLiteral("off"));
        QCOMPARE(window.DateLabel()->text(), QStringLiteral("2025/11/03"));
        QVERIFY(!window.StopAction()->isEnabled());
        bool stopDuringRun = false;
        bool modeDuringRun = true;
        rig.After(1000, [&] {
            stopDuringRun = window.StopAction()->isEnabled();
            modeDuringRun = window.ModeButton()->isEnabled();
        });
        window.StartAction()->trigger();
        QVERIFY(stopDuringRun);
        QVERIFY(!modeDuringRun);
        QCOMPARE(rig.settings.fullScales.probeStandard, 3600);
        QCOMPARE(rig.settings.fullScales.probeHigh, 3500);
        QCOMPARE(window.ValueDisplay(CalibrationPhase::kStandard)->text(), QStringLiteral("pass"));
        QCOMPARE(window.ValueDisplay(CalibrationPhase::kHigh)->text(), QStringLiteral("pass"));
        QCOMPARE(window.DeviationLabel(CalibrationPhase::kStandard)->text(),
                 QStringLiteral("4000:3600"));
        QCOMPARE(window.DateLabel()->text(), QStringLiteral("2026/12/13"));
        QVERIFY(window.Gauge(CalibrationPhase::kHigh)->TracePieces() > 10);
        QVERIFY(window.StartAction()->isEnabled());
        QVERIFY(!window.StopAction()->isEnabled());
        // The outcome stays on the status line after the run.
        QCOMPARE(window.StatusLine()->text(), QString(kCalibrationDonePassed));
        QCOMPARE(rig.saves, 1);
        window.close();
        QCOMPARE(rig.saves, 2);  // closing writes the settings file again
    }

    void RegisterCalibrationShowsTheRegisters() {
        Rig rig(kOwnFullScaleVersion);
        rig.instrument->SetTunedTrims(0x25, 0x28);
        CalibrationWindow window(rig.Calibration());
        window.show();
        QVERIFY(window.RegisterPanel()->isVisible());
        QVERIFY(!window.MetersPanel()->isVisible());
        QCOMPARE(window.RegisterValue(false, 1)->text(), QStringLiteral("29"));
        QVERIFY(window.RegisterValue(true, 1)->text().isEmpty());
        window.StartAction()->trigger();
        QCOMPARE(window.RegisterValue(false, 1)->text(), QStringLiteral("29"));
        QCOMPARE(window.RegisterValue(true, 1)->text(), QStringLiteral("37"));
        QCOMPARE(window.RegisterValue(true, 2)->text(), QStringLiteral("30"));  // channel: untouched
        QCOMPARE(rig.settings.fullScales.probeStandard, 4000);
    }

    // Closing the window while a calibration runs stops it first; nothing is stored.
    void ClosingDuringARunStopsIt() {
        Rig rig(kPlain);
        CalibrationWindow window(rig.Calibration());
        window.show();
        rig.After(2500, [&] { window.close(); });
        window.StartAction()->trigger();
        QVERIFY(!window.isVisible());
        QCOMPARE(rig.settings.fullScales.probeStandard, 4000);
        QCOMPARE(rig.settings.calibration.date, std::string("2025/11/03"));
        QCOMPARE(rig.instrument->CommandLog().back(), std::string("X0000"));
    }

    // Escape and the close box during a locator run (its leave button is off then) stop
    // it first; the window closes once the run has ended and writes the settings once,
    // however often the close was asked for.
    void ClosingDuringALocatorRunStopsItFirst() {
        struct Case {
            const char* what;
            std::function<void(LocatorWindow&)> close;
        };
        const Case cases[] = {
            {"escape", [](LocatorWindow& w) { w.reject(); }},
            {"close box, twice", [](LocatorWindow& w) {
                 w.close();
                 w.close();
             }},
        };
        for (const Case& c : cases) {
            Rig rig(kOwnFullScaleVersion);
            LocatorWindow window(rig.Locator());
            window.show();
            bool runningWhenAsked = false;
            bool visibleAfterAsking = false;
            rig.After(1500, [&] {
                runningWhenAsked = window.Session().Running();
                c.close(window);
                visibleAfterAsking = window.isVisible();
            });
            // Should the close not stop it, the run ends here and the checks below fail.
            rig.After(4000, [&] { window.Session().RequestStop(); });
            window.StartAction()->trigger();
            QVERIFY2(runningWhenAsked, c.what);
            QVERIFY2(visibleAfterAsking, c.what);
            QVERIFY2(!window.Session().Running(), c.what);
            QVERIFY2(!window.isVisible(), c.what);
            QVERIFY2(rig.saves == 1, c.what);
        }
    }

    void LocatorOpensFromTheSettings() {
        Rig rig(kOwnFullScaleVersion);
        rig.settings.locator.sound = false;
        rig.settings.locator.keepMaximum = false;
        rig.settings.locator.maximumMicroAmps = 42.0;
        rig.settings.locator.sensitivityMicroAmps = 7;
        rig.settings.locator.highPotential = true;
        LocatorWindow window(rig.Locator());
        window.show();
        QVERIFY(!window.SoundBox()->isChecked());
        QVERIFY(!window.KeepBox()->isChecked());
        QVERIFY(window.HighBox()->isChecked());
        QCOMPARE(window.SensitivityBox()->value(), 7);
        QCOMPARE(window.PotentialLabel()->text(), QStringLiteral("高电位定位"));
        // Not kept: memory mode with maximum 0, the choices and clearing disabled.
        QVERIFY(window.MemoryChoice()->isChecked());
        QVERIFY(!window.MemoryChoice()->isEnabled());
        QVERIFY(!window.LocatingChoice()->isEnabled());
        QVERIFY(!window.ClearAction()->isEnabled());
        QCOMPARE(window.MaximumDisplay()->text().trimmed(), QStringLiteral("0.0"));
        QCOMPARE(window.StatusLabel()->text(), QStringLiteral("无"));
    }

    // Memory mode over the operator's sweep, then locating mode, then closing.
    void LocatorRunsAndKeepsItsSettings() {
        Rig rig(kOwnFullScaleVersion);
        AcupointGradient gradient;
        gradient.peakMicroAmps = 60.0;
        gradient.backgroundMicroAmps = 15.0;
        rig.instrument->SetGradient(gradient);
        LocatorWindow window(rig.Locator());
        window.show();
        bool highDuringRun = true;
        rig.After(500, [&] { highDuringRun = window.HighBox()->isEnabled(); });
        rig.After(3500, [&] { window.StopAction()->trigger(); });
        window.StartAction()->trigger();
        QVERIFY(!highDuringRun);
        QVERIFY(window.HighBox()->isEnabled());
        QCOMPARE(window.MaximumDisplay()->text().trimmed(), QStringLiteral("60.0"));
        QVERIFY(window.LocatingChoice()->isEnabled());
        QVERIFY(window.ClearAction()->isEnabled());

        window.LocatingChoice()->click();
        QCOMPARE(window.Session().Mode(), LocatorMode::kLocating);
        QCOMPARE(window.StatusLabel()->text(), QStringLiteral("穴道定位模式"));
        QCOMPARE(window.Lamp(LocatorLamp::kMode)->Look().colour, LampColour::kBlue);
        QStringList seen;
        QTimer watch;
        connect(&watch, &QTimer::timeout, [&] {
            const QString s = window.StatusLabel()->text();
            if (!seen.contains(s)) seen << s;
        });
        rig.After(6000, [&] { window.StopAction()->trigger(); });
        watch.start(0);
        window.StartAction()->trigger();
        watch.stop();
        QVERIFY(seen.contains(QStringLiteral("正确穴道位置")));
        QVERIFY(seen.contains(QStringLiteral("不在穴道位置")));
        QCOMPARE(window.StatusLabel()->text(), QStringLiteral("无"));

        window.KeepBox()->setChecked(true);
        window.SensitivityBox()->setValue(9);
        window.close();
        QCOMPARE(rig.saves, 1);
        QVERIFY(rig.settings.locator.keepMaximum);
        QCOMPARE(rig.settings.locator.sensitivityMicroAmps, 9);
        QCOMPARE(rig.settings.locator.maximumMicroAmps, window.Session().Maximum());

        LocatorWindow again(rig.Locator());
        QVERIFY(again.LocatingChoice()->isChecked());
        QCOMPARE(again.MaximumDisplay()->text().trimmed(), QStringLiteral("60.0"));
    }
};

QTEST_MAIN(CalibrationWindowsTest)
#include "calibrationwindows_test.moc"
