// The main window, the start-up status window and the about box on a laptop screen: each
// opens within the screen's free area with every control in reach.

#include <QSignalSpy>
#include <QtTest>

#include "app/shell/aboutbox.h"
#include "app/shell/instrumentcheckwindow.h"
#include "app/shell/mainwindow.h"
#include "app/shell/traynotifier.h"
#include "fakebackend.h"
#include "support/screenfit.h"

using namespace olva;
using olva::testing::FakeBackend;
using olva::testing::RecordingMessages;

class ShellFitTest : public QObject {
    Q_OBJECT
private slots:
    void mainWindowFits() {
        FakeBackend backend;
        RecordingMessages messages;
        TrayNotifier tray{false};
        MainWindow window(backend, messages, tray);
        QSignalSpy finished(&window, &MainWindow::StartupFinished);
        // The program shows it maximized: the screen's free area less nothing.
        window.showMaximized();
        QVERIFY(finished.wait(5000));
        OLVA_VERIFY_FITS(window);
    }
    void instrumentCheckWindowFits() {
        InstrumentCheckWindow window;
        OLVA_VERIFY_FITS(window);
    }
    void aboutBoxFits() {
        AboutBox about;
        OLVA_VERIFY_FITS(about);
        about.accept();
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ShellFitTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "shell_fit_test.moc"
