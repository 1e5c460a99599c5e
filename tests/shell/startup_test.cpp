// The start-up, closing and plug events of the program over the real instrument link, the
// simulated instrument and the records core, in simulated time.

#include <QApplication>
#include <QCoreApplication>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <memory>

#include "app/shell/corebackend.h"
#include "app/shell/instrumentcheckwindow.h"
#include "app/shell/mainwindow.h"
#include "app/shell/traynotifier.h"
#include "device/instrument.h"
#include "fakebackend.h"
#include "store/datafolder.h"
#include "support/qtsimpump.h"
#include "support/simrig.h"

using namespace olva;
using olva::testing::RecordingMessages;

namespace {

// Remembers what the status window showed during the check.
struct CheckSnapshot {
    QString model, serial, hardware, status;
    LedColour led = LedColour::kGreen;
    std::vector<LampLight> lamps;
};

// Simulated time for the instrument, real Qt events for the windows.
struct Program : test::SimPlatformRig<test::QtSimPump> {
    QTemporaryDir folder;
    RecordingMessages messages;
    TrayNotifier tray{false};
    std::unique_ptr<CoreBackend> backend;
    std::unique_ptr<MainWindow> window;
    CheckSnapshot check;

    explicit Program(bool plugged, bool withDatabases = true) : SimPlatformRig(1000) {
        if (withDatabases) {
            store::CopyShippedFiles(store::ShippedDataFolder(), folder.path().toStdString());
        }
        if (plugged) PlugInstrument().SetMeasurementCounter(12345);
        backend = std::make_unique<CoreBackend>(CoreBackendParts{
            platform, clock, pump, tray, messages, folder.path().toStdString()});
        // The fade reads the simulated clock, so it takes no real time.
        backend->SetFadeTiming({[this] { return std::int64_t{clock.NowMs()}; },
                                [this] { clock.Advance(10); }});
        window = std::make_unique<MainWindow>(*backend, messages, tray);
    }

    bool Start() {
        QSignalSpy finished(window.get(), &MainWindow::StartupFinished);
        QObject::connect(window.get(), &MainWindow::StatusWindowCreated,
                         [this](InstrumentCheckWindow* status) {
                             QObject::connect(status, &InstrumentCheckWindow::Finishing, [this, status] {
                                 check = {status->ModelField(), status->SerialField(),
                                          status->HardwareField(), status->StatusLine(),
                                          status->Led(), {}};
                                 for (int n = 1; n <= InstrumentCheckWindow::kLampCount; ++n)
                                     check.lamps.push_back(status->Lamp(n));
                             });
                         });
        window->show();
        return finished.wait(20000);
    }
};

}  // namespace

class StartupTest : public QObject {
    Q_OBJECT
private slots:
    void withoutInstrumentTheProgramRunsOffline() {
        Program p(false);
        QVERIFY(p.Start());
        QCOMPARE(p.check.model, QStringLiteral("None!"));
        QCOMPARE(p.check.serial, QStringLiteral("None!"));
        QCOMPARE(p.check.hardware, QStringLiteral("None!"));
        QCOMPARE(p.check.led, LedColour::kRed);
        QCOMPARE(p.check.status,
                 QStringLiteral("O.L.V.A.并未启动！请检查电源是否开启，USB联机是否正常。"));
        QVERIFY(p.window->ReadyState());
        QVERIFY(p.window->ToolbarEnabled());
        QVERIFY(!p.backend->InstrumentOnline());
        QVERIFY(p.messages.shown.empty());
        // The settings file was written with its defaults.
        QVERIFY(std::filesystem::exists(std::filesystem::path(p.folder.path().toStdString()) /
                                        "OvDefCn6c.ini"));
        // Guarded entries refuse with the offline message.
        p.window->OpenFeature(Feature::kCalibration);
        p.window->OpenFeature(Feature::kLocator);
        QCOMPARE(p.messages.shown.size(), size_t{2});
        QCOMPARE(p.messages.shown[1].second, std::string(kOfflineMessage));
    }

    void withTheSimulatorTheLampStepsAreSentOnceThenIdle() {
        Program p(true);
        QVERIFY(p.backend->InstrumentOnline());  // found while the main window was created
        QVERIFY(p.tray.LastBalloon().isEmpty());  // without a balloon
        p.instrument->ClearLog();
        QVERIFY(p.Start());
        QCOMPARE(p.check.led, LedColour::kGreen);
        QCOMPARE(p.check.status, QStringLiteral("Done."));
        // Nothing was left to convert: all seven stages show as done.
        QCOMPARE(p.check.lamps, std::vector<LampLight>(7, LampLight::kGreen));
        QCOMPARE(p.check.hardware, QStringLiteral("OLVA6-20051706-A02"));
        QCOMPARE(p.check.model, QString::fromUtf8(kModelText));
        const std::vector<std::string> expected{"C007F", "F00FF", "A00FF", "A0000",
                                                "B00FF", "B0000", "I00FF", "X0000"};
        QCOMPARE(p.Log(), expected);
        QVERIFY(p.window->ToolbarEnabled());
        QVERIFY(p.messages.shown.empty());
    }

    void unreadableSettingsFileIsNeverWrittenOverOnItsOwn() {
        // The settings file exists but cannot be read (a folder stands in its place).
        QTemporaryDir folder;
        const std::filesystem::path settingsFile =
            std::filesystem::path(folder.path().toStdString()) / "OvDefCn6c.ini";
        std::filesystem::create_directory(settingsFile);
        test::SimPlatformRig<test::QtSimPump> rig(1000);
        RecordingMessages messages;
        TrayNotifier tray{false};
        CoreBackend backend(CoreBackendParts{rig.platform, rig.clock, rig.pump, tray, messages,
                                             folder.path().toStdString()});
        backend.Create();
        QVERIFY(backend.SettingsFileUnreadable());
        QCOMPARE(messages.shown.size(), size_t{1});  // reported once, at start
        backend.CurrentSettings().measuring.input = 3;
        backend.SaveCurrentSettings();  // what the measuring window does when it closes
        QCOMPARE(messages.shown.size(), size_t{1});
        QVERIFY(std::filesystem::is_directory(settingsFile));
        QVERIFY(!std::filesystem::exists(settingsFile.string() + ".tmp"));
    }

    void failedDatabaseStartUpEndsWithoutTheQuestion() {
        Program p(true, /*withDatabases=*/false);
        p.instrument->ClearLog();
        QVERIFY(p.Start());
        QVERIFY(!p.window->ReadyState());
        QTRY_VERIFY_WITH_TIMEOUT(!p.window->isVisible(), 5000);
        // Only the start-up's own message; no closing question and nothing after "X0000".
        QVERIFY(!p.messages.shown.empty());
        for (const auto& shown : p.messages.shown) QVERIFY(shown.first != kAskAttention);
        const std::vector<std::string> log = p.Log();
        QCOMPARE(log.back(), std::string("X0000"));
        QCOMPARE(std::count(log.begin(), log.end(), "X0000"), 1);
        QVERIFY(!p.window->ToolbarEnabled());
    }

    void answeringNoSendsNothingAndYesSendsIdle() {
        Program p(true);
        QVERIFY(p.Start());
        p.instrument->ClearLog();
        p.messages.answer = false;
        p.window->LeaveSystem();
        QVERIFY(p.window->isVisible());
        QVERIFY(p.window->ToolbarEnabled());
        QCOMPARE(p.messages.shown.back().second, std::string("您确定要结束本系统吗?"));
        // Only the warning tone before the question.
        QCOMPARE(p.Log(), (std::vector<std::string>{"S885E", "S8862"}));

        p.instrument->ClearLog();
        p.messages.answer = true;
        p.window->LeaveSystem();
        QVERIFY(!p.window->isVisible());
        QCOMPARE(p.Log(), (std::vector<std::string>{"S885E", "S8862", "X0000"}));
    }

    void plugEventsAfterStartUpShowBothNotices() {
        Program p(true);
        QVERIFY(p.Start());
        p.platform.Unplug(p.slot);
        p.pump.ProcessEvents();
        QVERIFY(!p.backend->InstrumentOnline());
        QVERIFY(!p.tray.Online());
        QVERIFY(p.tray.Hint().endsWith(QStringLiteral(" is off-line !!")));
        QVERIFY(p.window->statusBar()->currentMessage().contains(QStringLiteral("已中断联机！")));
        p.window->OpenFeature(Feature::kLocator);
        QCOMPARE(p.messages.shown.back().second, std::string(kOfflineMessage));

        p.platform.Replug(p.slot);
        p.pump.ProcessEvents();
        QVERIFY(p.backend->InstrumentOnline());
        QVERIFY(p.tray.Online());
        QVERIFY(p.window->statusBar()->currentMessage().contains(QStringLiteral("已联机")));
        QVERIFY(p.window->ToolbarEnabled());
    }

    void aboutBoxReadsTheInstrument() {
        Program p(true);
        QVERIFY(p.Start());
        const AboutInstrumentInfo info = p.backend->AboutInfo();
        QCOMPARE(info.measurementCounter, 12345);
        QCOMPARE(info.hardwareVersion, QStringLiteral("OLVA6-20051706-A02"));
        QCOMPARE(info.serialNumber.size(), 12);
        p.platform.Unplug(p.slot);
        p.pump.ProcessEvents();
        const AboutInstrumentInfo offline = p.backend->AboutInfo();
        QCOMPARE(offline.measurementCounter, 0);
        QCOMPARE(offline.hardwareVersion, QStringLiteral("None!"));
    }
};

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    StartupTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "startup_test.moc"
