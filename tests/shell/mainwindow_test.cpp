// The main window's own rules over a recording backend: start-up, closing, guards,
// function buttons, the about box and the tray notices.

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTimer>
#include <QLocale>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <algorithm>
#include <stdexcept>

#include "app/shell/aboutbox.h"
#include "app/shell/mainwindow.h"
#include "app/shell/traynotifier.h"
#include "device/instrument.h"
#include "fakebackend.h"

using namespace olva;
using olva::testing::FakeBackend;
using olva::testing::RecordingMessages;

namespace {

const char* kCloseQuestion = "您确定要结束本系统吗?";

// A clock that jumps a second per reading, so every fade ends at once.
FadeTiming NoFade() {
    auto now = std::make_shared<std::int64_t>(0);
    return {[now] { return *now += 1000; }, [] {}};
}

}  // namespace

class MainWindowTest : public QObject {
    Q_OBJECT

    struct Fixture {
        FakeBackend backend;
        RecordingMessages messages;
        TrayNotifier tray{false};
        std::unique_ptr<MainWindow> window;

        void Create() { window = std::make_unique<MainWindow>(backend, messages, tray); }
        // Shows the window and waits until the start-up status window has returned.
        bool Start() {
            if (!window) Create();
            QSignalSpy finished(window.get(), &MainWindow::StartupFinished);
            window->show();
            return finished.wait(5000);
        }
    };

private slots:
    void toolbarWaitsForTheStartUpAndMenusAppearAfterIt() {
        Fixture f;
        f.Create();
        QVERIFY(f.backend.created);
        QVERIFY(!f.window->ToolbarEnabled());
        for (const char* caption : {"经络测量", "多重比对", "穴道定位", "经络解说", "系统支援", "关于版本"}) {
            QVERIFY2(!f.window->MenuAction(caption)->isVisible(), caption);
        }
        QVERIFY(f.window->MenuAction("资料处理")->isVisible());

        QVERIFY(f.Start());
        QVERIFY(f.backend.startupPendingEnded);
        QVERIFY(f.window->ToolbarEnabled());
        for (const char* caption : {"经络测量", "多重比对", "穴道定位", "经络解说", "系统支援", "关于版本"}) {
            QVERIFY2(f.window->MenuAction(caption)->isVisible(), caption);
        }
        QCOMPARE(f.window->StatusTitle(), QStringLiteral("Olva经络能量分析系统"));
    }

    void entriesWithoutTheirWindowArePresentButDisabled() {
        Fixture f;
        QVERIFY(f.Start());
        for (const char* caption : {"经络测量", "多重比对", "穴道定位", "经络解说", "专家疗程", "数位校准",
                                    "资料处理", "档案处理"}) {
            QAction* action = f.window->ToolAction(caption);
            QVERIFY2(action && action->isVisible() && !action->isEnabled(), caption);
        }
        QVERIFY(f.window->ToolAction("离开系统")->isEnabled());
        QVERIFY(f.window->MenuAction("关于版本")->isEnabled());
        QCOMPARE(f.window->ToolAction("经络测量")->toolTip(), QStringLiteral("经络能量测量"));
        QCOMPARE(f.window->ToolAction("离开系统")->toolTip(), QStringLiteral("退出O.L.V.A.系统执行"));

        // A window that becomes available opens with the toolbar disabled meanwhile.
        bool toolbarDuring = true;
        f.window->SetFeatureOpener(Feature::kRecords,
                                   [&](QWidget*) { toolbarDuring = f.window->ToolbarEnabled(); });
        QVERIFY(f.window->ToolAction("资料处理")->isEnabled());
        f.window->ToolAction("资料处理")->trigger();
        QVERIFY(!toolbarDuring);
        QVERIFY(f.window->ToolbarEnabled());
    }

    void failedStartUpEndsWithoutTheClosingQuestion() {
        Fixture f;
        f.backend.ready = false;
        QVERIFY(f.Start());
        QTRY_VERIFY_WITH_TIMEOUT(!f.window->isVisible(), 5000);
        QVERIFY(f.messages.shown.empty());
        QVERIFY(f.backend.sent.empty());
        QVERIFY(f.backend.databasesClosed);
        QVERIFY(!f.window->ToolbarEnabled());
    }

    void answeringNoKeepsTheProgramRunning() {
        Fixture f;
        QVERIFY(f.Start());
        f.messages.answer = false;
        f.window->ToolAction("离开系统")->trigger();
        QVERIFY(f.window->isVisible());
        QVERIFY(f.window->ToolbarEnabled());
        QCOMPARE(f.messages.shown.size(), size_t{1});
        QCOMPARE(f.messages.shown[0].first, int{kAskAttention});
        QCOMPARE(f.messages.shown[0].second, std::string(kCloseQuestion));
        // The warning tone comes before the question; no command follows the answer.
        QCOMPARE(f.backend.sent, std::vector<std::string>{"tone 2"});
        QVERIFY(!f.backend.databasesClosed);
    }

    void answeringYesSendsIdleAndCloses() {
        Fixture f;
        QVERIFY(f.Start());
        f.messages.answer = true;
        f.window->MenuAction("离开系统")->trigger();
        QVERIFY(!f.window->isVisible());
        QCOMPARE(f.backend.sent, (std::vector<std::string>{"tone 2", "X0000"}));
        QVERIFY(f.backend.databasesClosed);
        QVERIFY(!f.window->ToolbarEnabled());
    }

    void guardedEntriesShowTheOfflineMessage() {
        Fixture f;
        QVERIFY(f.Start());
        bool opened = false;
        f.window->SetFeatureOpener(Feature::kLocator, [&](QWidget*) { opened = true; });
        f.window->SetFeatureOpener(Feature::kCalibration, [&](QWidget*) { opened = true; });
        f.window->ToolAction("穴道定位")->trigger();
        f.window->MenuAction("数位校准系统")->trigger();
        QVERIFY(!opened);
        QCOMPARE(f.messages.shown.size(), size_t{2});
        for (const auto& shown : f.messages.shown) {
            QCOMPARE(shown.first, int{kInformImportant});
            QCOMPARE(shown.second, std::string(kOfflineMessage));
        }
        QVERIFY(f.window->ToolbarEnabled());

        // Guarded even while their windows are not built yet.
        f.window->SetFeatureOpener(Feature::kLocator, nullptr);
        f.window->OpenFeature(Feature::kLocator);
        QCOMPARE(f.messages.shown.size(), size_t{3});

        f.backend.online = true;
        f.window->SetFeatureOpener(Feature::kCalibration, [&](QWidget*) { opened = true; });
        f.window->ToolAction("数位校准")->trigger();
        QVERIFY(opened);
        QCOMPARE(f.messages.shown.size(), size_t{3});
    }

    // An error that escapes a feature's window ends that action with the message; the
    // program goes on and the toolbar is enabled again.
    void featureErrorShowsTheMessageAndEnablesTheToolbar() {
        Fixture f;
        QVERIFY(f.Start());
        f.window->SetFeatureOpener(Feature::kRecords,
                                   [](QWidget*) { throw std::runtime_error("database is locked"); });
        f.window->ToolAction("资料处理")->trigger();
        QVERIFY(f.window->ToolbarEnabled());
        QCOMPARE(f.messages.shown.size(), size_t{1});
        QCOMPARE(f.messages.shown[0].first, int{kInformImportant});
        QVERIFY(f.messages.shown[0].second.find("database is locked") != std::string::npos);
    }

    // Without a tray the instrument's state stays in the status bar.
    void statusBarShowsTheInstrumentState() {
        Fixture f;
        f.Create();
        QCOMPARE(f.window->InstrumentIndicator(), QStringLiteral("仪器：脱机"));
        f.tray.SetTrayState(true, "on-line");
        QCOMPARE(f.window->InstrumentIndicator(), QStringLiteral("仪器：联机"));
        f.tray.SetTrayState(false, "off-line");
        QCOMPARE(f.window->InstrumentIndicator(), QStringLiteral("仪器：脱机"));
    }

    // F12 reaches the plug of the simulated instrument from any window, also a modal one.
    void f12TogglesThePlugInEveryWindow() {
        Fixture f;
        f.backend.canTogglePlug = true;
        QVERIFY(f.Start());
        QTest::keyClick(f.window.get(), Qt::Key_F12);
        QCOMPARE(f.backend.plugToggles, 1);
        int togglesInside = -1;
        f.window->SetFeatureOpener(Feature::kRecords, [&](QWidget* parent) {
            QDialog dialog(parent);
            auto* edit = new QLineEdit(&dialog);
            QTimer::singleShot(0, &dialog, [&] {
                edit->setFocus();
                QTest::keyClick(edit, Qt::Key_F12);
                togglesInside = f.backend.plugToggles;
                dialog.accept();
            });
            dialog.exec();
        });
        f.window->ToolAction("资料处理")->trigger();
        QCOMPARE(togglesInside, 2);
        QTest::keyClick(f.window.get(), Qt::Key_F12, Qt::ShiftModifier);
        QCOMPARE(f.backend.plugToggles, 2);
    }

    void functionButtonsFollowTheFlags_data() {
        QTest::addColumn<QString>("flags");
        QTest::addColumn<QString>("visible");
        QTest::newRow("default") << "111000" << "111000";
        QTest::newRow("short text hides only button 1") << "0" << "011111";
        QTest::newRow("all hidden") << "000000" << "000000";
        QTest::newRow("any other character shows") << "1x0 01" << "110101";
    }
    void functionButtonsFollowTheFlags() {
        QFETCH(QString, flags);
        QFETCH(QString, visible);
        Fixture f;
        f.backend.settings.user.functionButtons.flags = flags.toStdString();
        f.Create();
        for (int n = 1; n <= 6; ++n) {
            QCOMPARE(f.window->FunctionAction(n)->isVisible(), visible[n - 1] == '1');
        }
    }

    void functionButtonStartsItsProgramWithItsHint() {
        Fixture f;
        f.backend.settings.user.functionButtons.buttons[1].description = "启动影音播放功能";
        f.backend.settings.user.functionButtons.buttons[1].program = "player";
        f.backend.settings.user.functionButtons.buttons[1].parameter = "--fullscreen";
        QVERIFY(f.Start());
        QCOMPARE(f.window->FunctionAction(2)->toolTip(), QStringLiteral("启动影音播放功能"));
        f.window->FunctionAction(2)->trigger();
        QCOMPARE(f.backend.launched, std::vector<std::string>{"player|--fullscreen"});
        QVERIFY(f.window->ToolbarEnabled());
    }

    void aboutBoxFormatsTheCounterWithTheSystemSeparator_data() {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<qint64>("counter");
        QTest::addColumn<QString>("expected");
        QTest::newRow("comma") << QLocale(QLocale::English, QLocale::UnitedStates) << qint64(12345)
                               << "[   12,345 ]";
        QTest::newRow("dot") << QLocale(QLocale::German, QLocale::Germany) << qint64(12345)
                             << "[   12.345 ]";
        QTest::newRow("offline counter reads 0")
            << QLocale(QLocale::English, QLocale::UnitedStates) << qint64(0) << "[        0 ]";
    }
    void aboutBoxFormatsTheCounterWithTheSystemSeparator() {
        QFETCH(QLocale, locale);
        QFETCH(qint64, counter);
        QFETCH(QString, expected);
        const QLocale saved;
        QLocale::setDefault(locale);
        AboutBox about;
        about.SetFadeTiming(NoFade());
        about.SetInfoSource([&] {
            return AboutInstrumentInfo{"0A1B2C3D4E5F", "OLVA6-20051706-A02", counter};
        });
        about.show();
        QCOMPARE(about.CounterText(), expected);
        QCOMPARE(about.SerialText(), QStringLiteral("0A1B2C3D4E5F"));
        QCOMPARE(about.HardwareText(), QStringLiteral("OLVA6-20051706-A02"));
        QCOMPARE(about.windowTitle(), QStringLiteral("关於版本"));
        about.accept();
        QVERIFY(!about.isVisible());
        QLocale::setDefault(saved);
    }

    void balloonsBecomeStatusBarNoticesWithoutATray() {
        Fixture f;
        f.Create();
        QVERIFY(!f.tray.UsesTray());
        f.tray.ShowBalloon(BalloonIcon::kInformation, "O.L.V.A. Information", "O.L.V.A. 已联机",
                           10000);
        QVERIFY(f.window->statusBar()->currentMessage().contains(QStringLiteral("已联机")));
        f.tray.HideBalloon();
        QVERIFY(f.window->statusBar()->currentMessage().isEmpty());
        f.tray.SetTrayState(true, "maker\nO.L.V.A. is on-line.");
        QVERIFY(f.tray.Online());
    }
};

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    MainWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "mainwindow_test.moc"
