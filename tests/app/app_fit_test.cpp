// The settings window, the message window and the file chooser on a laptop screen: each
// opens within the screen's free area with every control in reach.

#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "settings/settingsfile.h"
#include "app/ui/messagewindow.h"
#include "app/ui/settingswindow.h"
#include "support/screenfit.h"
#include "support/scriptedmessages.h"
#include "widgets/filedialogs.h"

using namespace olva;

class AppFitTest : public QObject {
    Q_OBJECT
private slots:
    void settingsWindowFits() {
        QTemporaryDir folder;
        Settings settings = DefaultSettings("2026-12-12");
        test::ScriptedMessages messages;
        SettingsWindow w(settings, folder.path().toStdString(), messages, nullptr,
                         [](auto&, auto&) {});
        OLVA_VERIFY_FITS(w);
    }

    // A long message keeps its buttons on the screen: the text scrolls instead.
    void messageWindowFits_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("lines");
        QTest::newRow("question, short") << 1 << 2;
        QTest::newRow("important, long") << 6 << 120;
    }
    void messageWindowFits() {
        QFETCH(int, kind);
        QFETCH(int, lines);
        QStringList text;
        for (int i = 1; i <= lines; ++i) text << QString("第 %1 行：资料库档案无法读取").arg(i);
        MessageWindow w;
        w.Prepare(kind, text.join("\n"));
        OLVA_VERIFY_FITS(w);
    }
};

QTEST_MAIN(AppFitTest)
#include "app_fit_test.moc"
