// The message window and the settings window, driven offscreen.

#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QScreen>
#include <QScrollBar>
#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QTreeView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <filesystem>
#include <fstream>

#include "settings/settingsfile.h"
#include "app/ui/launchexternal.h"
#include "app/ui/messageicons.h"
#include "app/ui/messagewindow.h"
#include "app/ui/messagewrap.h"
#include "app/ui/settingswindow.h"
#include "support/scriptedmessages.h"
#include "widgets/filedialogs.h"

namespace olva {
namespace {

namespace fs = std::filesystem;

using RecordingPresenter = ::olva::test::ScriptedMessages;

class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls << url; }
};

QPushButton* FocusedButton(const MessageWindow& w) {
    return qobject_cast<QPushButton*>(w.focusWidget());
}

}  // namespace

class AppUiTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        folder_ = fs::temp_directory_path() /
                  ("olva-app-ui-test-" + std::to_string(QCoreApplication::applicationPid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void cleanup() { fs::remove_all(folder_); }

    void messageKinds_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("asks");
        QTest::addColumn<int>("iconGroup");
        QTest::newRow("1") << 1 << "询问信息" << true << 0;
        QTest::newRow("2") << 2 << "注意" << true << 1;
        QTest::newRow("3") << 3 << "重要信息" << true << 2;
        QTest::newRow("4") << 4 << "询问信息" << false << 0;
        QTest::newRow("5") << 5 << "注意" << false << 1;
        QTest::newRow("6") << 6 << "重要信息" << false << 2;
        QTest::newRow("unknown kind") << 9 << "重要信息" << false << 2;
    }
    void messageKinds() {
        QFETCH(int, kind);
        QFETCH(QString, title);
        QFETCH(bool, asks);
        QFETCH(int, iconGroup);
        MessageWindow w;
        w.Prepare(kind, QStringLiteral("第一行\n第二行"));
        w.show();
        QCOMPARE(w.windowTitle(), title);
        QCOMPARE(w.yesButton()->isVisible(), asks);
        QCOMPARE(w.noButton()->isVisible(), asks);
        QCOMPARE(w.okButton()->isVisible(), !asks);
        QCOMPARE(w.yesButton()->text(), QStringLiteral("是"));
        QCOMPARE(w.noButton()->text(), QStringLiteral("否"));
        QCOMPARE(w.okButton()->text(), QStringLiteral("确  定"));
        QCOMPARE(FocusedButton(w), asks ? w.yesButton() : w.okButton());
        for (int g = 0; g < 3; ++g) QCOMPARE(w.iconLabel(g)->isVisible(), g == iconGroup);
        QCOMPARE(w.text(), QStringLiteral("第一行\n第二行"));
        w.hide();
    }

    void closingByTheFrameAnswersNo() {
        MessageWindow w;
        QString title;
        bool yesShown = false, noShown = false, okShown = true;
        QPushButton* focused = nullptr;
        QTimer::singleShot(0, &w, [&] {
            title = w.windowTitle();
            yesShown = w.yesButton()->isVisible();
            noShown = w.noButton()->isVisible();
            okShown = w.okButton()->isVisible();
            focused = FocusedButton(w);
            w.close();
        });
        const bool answer = w.ShowMessage(kAskAttention, "您确定要结束本系统吗?");
        QVERIFY(!answer);
        QCOMPARE(title, QStringLiteral("注意"));
        QVERIFY(yesShown && noShown && !okShown);
        QCOMPARE(focused, w.yesButton());
        QCOMPARE(w.text(), QStringLiteral("您确定要结束本系统吗?"));
        QVERIFY(!w.isVisible());
    }

    void answers_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("press");
        QTest::addColumn<bool>("expected");
        QTest::newRow("yes") << 1 << "yes" << true;
        QTest::newRow("no") << 3 << "no" << false;
        QTest::newRow("ok") << 6 << "ok" << true;
        QTest::newRow("escape on a question") << 2 << "escape" << false;
        QTest::newRow("escape on a notice") << 5 << "escape" << false;
        QTest::newRow("enter takes the focused button") << 2 << "enter" << true;
    }
    void answers() {
        QFETCH(int, kind);
        QFETCH(QString, press);
        QFETCH(bool, expected);
        MessageWindow w;
        QTimer::singleShot(0, &w, [&] {
            if (press == "yes") w.yesButton()->click();
            if (press == "no") w.noButton()->click();
            if (press == "ok") w.okButton()->click();
            if (press == "escape") QTest::keyClick(&w, Qt::Key_Escape);
            if (press == "enter") QTest::keyClick(&w, Qt::Key_Return);
        });
        QCOMPARE(w.ShowMessage(kind, "text"), expected);
    }

    void fadeOpacity_data() {
        QTest::addColumn<int>("elapsedMs");
        QTest::addColumn<int>("opacity");
        QTest::newRow("start") << 0 << 255;
        QTest::newRow("half") << 150 << 128;
        QTest::newRow("late") << 299 << 1;
        QTest::newRow("end") << 300 << 0;
        QTest::newRow("past the end") << 400 << 0;
        QTest::newRow("before the start") << -5 << 255;
    }
    void fadeOpacity() {
        QFETCH(int, elapsedMs);
        QFETCH(int, opacity);
        QCOMPARE(MessageFadeOpacity(elapsedMs), opacity);
    }

    // The window stays up while it fades, ignores further presses, then hides its
    // icons and buttons.
    void fadesOutBeforeClosing() {
        MessageWindow w;
        bool visibleWhileFading = false;
        bool buttonsDisabled = false;
        QTimer::singleShot(0, &w, [&] {
            w.yesButton()->click();
            visibleWhileFading = w.isVisible() && w.fading();
            buttonsDisabled = !w.yesButton()->isEnabled() && !w.noButton()->isEnabled();
            w.noButton()->click();  // ignored: the answer is already given
        });
        QElapsedTimer clock;
        clock.start();
        QVERIFY(w.ShowMessage(kAskInquiry, "text"));
        QVERIFY(clock.elapsed() >= kMessageFadeMs);
        QVERIFY(visibleWhileFading);
        QVERIFY(buttonsDisabled);
        for (int g = 0; g < 3; ++g) QVERIFY(w.iconLabel(g)->isHidden());
        QVERIFY(w.yesButton()->isHidden() && w.noButton()->isHidden() && w.okButton()->isHidden());
        // Shown again, it is whole again.
        w.Prepare(kInformAttention, "again");
        QVERIFY(!w.okButton()->isHidden());
        QVERIFY(!w.iconLabel(1)->isHidden());
    }

    void repaintsWhileShown() {
        MessageWindow w;
        w.Prepare(kInformInquiry, "text");
        int paints = 0;
        struct Counter : QObject {
            int* count;
            bool eventFilter(QObject*, QEvent* e) override {
                if (e->type() == QEvent::Paint) ++*count;
                return false;
            }
        } counter;
        counter.count = &paints;
        w.installEventFilter(&counter);
        w.show();
        QTest::qWait(50);
        const int afterShow = paints;
        QTest::qWait(450);
        QVERIFY2(paints - afterShow >= 2, qPrintable(QString::number(paints - afterShow)));
        w.hide();
        const int afterHide = paints;
        QTest::qWait(250);
        QCOMPARE(paints, afterHide);
    }

    void iconsAreDrawn() {
        for (auto group : {MessageIconGroup::kInquiry, MessageIconGroup::kAttention,
                           MessageIconGroup::kImportant}) {
            const QImage image = DrawMessageIcon(group, 48).toImage();
            QCOMPARE(image.size(), QSize(48, 48));
            QVERIFY(qAlpha(image.pixel(24, 30)) > 0);  // painted in the middle
            QCOMPARE(qAlpha(image.pixel(0, 0)), 0);    // transparent corner
        }
        // The three groups differ.
        QVERIFY(DrawMessageIcon(MessageIconGroup::kInquiry, 48).toImage() !=
                DrawMessageIcon(MessageIconGroup::kImportant, 48).toImage());
        // "重要信息" also reports success: its icon is blue, not an error's red; the warning
        // look (yellow) stays with the attention kinds.
        const QColor important = DrawMessageIcon(MessageIconGroup::kImportant, 48).toImage().pixel(8, 24);
        QVERIFY2(important.blue() > important.red() + 60, qPrintable(important.name()));
        const QColor attention = DrawMessageIcon(MessageIconGroup::kAttention, 48).toImage().pixel(14, 38);
        QVERIFY2(attention.red() > 200 && attention.blue() < 100, qPrintable(attention.name()));
    }

    // Lines are measured with every character 10 px wide, so a line of 80 px holds 8. Lines
    // end at punctuation where that adds no line and leaves no line half empty.
    void messageWrapping_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("ends at the comma") << "今天天气很好，我们去公园散步" << 80
                                           << QStringList{"今天天气很好，", "我们去公园散步"};
        QTest::newRow("comma too early: the line is filled")
            << "好，今天天气很好我们去公园" << 80 << QStringList{"好，今天天气很好", "我们去公园"};
        QTest::newRow("before an opening bracket")
            << "数据库正被使用（例如备份工具）" << 100
            << QStringList{"数据库正被使用", "（例如备份工具）"};
        QTest::newRow("a mark never starts a line")
            << "一二三四五六七八。九十" << 80 << QStringList{"一二三四五六七", "八。九十"};
        QTest::newRow("Latin word kept whole")
            << "数据库出错：database is locked" << 100
            << QStringList{"数据库出错：", "database", "is locked"};
        QTest::newRow("number kept whole") << "计数器的值为1234567次" << 100
                                           << QStringList{"计数器的值为", "1234567次"};
        QTest::newRow("line breaks of the text kept") << "第一行\n\n第三行" << 80
                                                      << QStringList{"第一行", "", "第三行"};
        QTest::newRow("a run wider than a line breaks where it must, not at every slash")
            << "/home/user/olva6.mdb" << 80 << QStringList{"/home/", "user/olv", "a6.mdb"};
        QTest::newRow("unbreakable run") << "abcdefghijkl" << 50 << QStringList{"abcde", "fghij", "kl"};
    }
    void messageWrapping() {
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(QStringList, lines);
        const TextWidthFn tenEach = [](const QString& s) { return 10 * int(s.size()); };
        QCOMPARE(WrapMessageText(text, width, tenEach), lines);
    }

    // A long notice widens the window up to its share of the screen and then scrolls; a
    // short one stays compact. Every line fits the text area: nothing is cut.
    void messageWindowGrowsThenScrolls_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("wide");
        QTest::addColumn<bool>("scrolls");
        const QString sentence = QStringLiteral("数据库正被另一个程序使用，请稍后再试一次。");
        QTest::newRow("short") << QStringLiteral("您确定要结束本系统吗?") << false << false;
        QTest::newRow("nine lines") << sentence.repeated(8) << false << false;
        QTest::newRow("long") << sentence.repeated(15) << true << false;
        QTest::newRow("very long") << sentence.repeated(400) << true << true;
        QTest::newRow("long path breaks at its slashes")
            << QStringLiteral("无法写入 /home/practitioner/.local/share/torvix/olva/backups/"
                              "olva_20261213_BAK.mdb")
            << false << false;
        QTest::newRow("long number widens")
            << QStringLiteral("校验码：") + QStringLiteral("0123456789").repeated(5) << true << false;
    }
    void messageWindowGrowsThenScrolls() {
        QFETCH(QString, text);
        QFETCH(bool, wide);
        QFETCH(bool, scrolls);
        MessageWindow w;
        w.Prepare(kInformImportant, text);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QRect screen = w.screen()->availableGeometry();
        QTextEdit* area = w.textArea();
        QVERIFY(w.width() <= screen.width() * 0.6);
        QVERIFY(w.height() <= screen.height() * 0.8);
        MessageWindow compact;
        compact.Prepare(kInformImportant, QStringLiteral("好"));
        QCOMPARE(area->width() > compact.textArea()->width(), wide);
        const bool scrolling = area->verticalScrollBar()->maximum() > 0;
        QCOMPARE(scrolling, scrolls);
        QCOMPARE(area->horizontalScrollBar()->maximum(), 0);
        // Every shown line fits, and the lines hold the whole text.
        const QFontMetrics metrics(area->font());
        QString joined;
        for (const QString& line : w.shownLines()) {
            QVERIFY2(metrics.horizontalAdvance(line) <= area->viewport()->width(), qPrintable(line));
            joined += line;
        }
        QString whole = text;
        whole.remove(QLatin1Char(' '));
        joined.remove(QLatin1Char(' '));
        QCOMPARE(joined, whole);
        // Qt keeps the measured lines: one text block, one line each.
        for (QTextBlock b = area->document()->begin(); b.isValid(); b = b.next()) {
            area->document()->documentLayout()->blockBoundingRect(b);  // lays the block out
            QCOMPARE(b.layout()->lineCount(), 1);
        }
    }

    void fileFilters_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("filter");
#if defined(Q_OS_WIN)
        QTest::newRow("programs") << int(FileKind::kProgram)
                                  << "程序 (*.exe *.com *.bat);;可执行文件 (*.exe);;"
                                     "命令文件 (*.com);;批处理文件 (*.bat)";
        QTest::newRow("any file") << int(FileKind::kAnyFile) << "所有文件 (*.*)";
        QTest::newRow("picture") << int(FileKind::kPicture)
                                 << "图片 (*.bmp *.png *.jpg *.jpeg);;所有文件 (*.*)";
#else
        // A program has no extension here: any file may be one.
        QTest::newRow("programs") << int(FileKind::kProgram) << "所有文件 (*)";
        QTest::newRow("any file") << int(FileKind::kAnyFile) << "所有文件 (*)";
        QTest::newRow("picture") << int(FileKind::kPicture)
                                 << "图片 (*.bmp *.png *.jpg *.jpeg);;所有文件 (*)";
#endif
        QTest::newRow("pdf") << int(FileKind::kPdf) << "PDF 文件 (*.pdf)";
    }
    void fileFilters() {
        QFETCH(int, kind);
        QFETCH(QString, filter);
        QCOMPARE(FileFilter(FileKind(kind)), filter);
    }

    void fileDialogSpeaksChinese_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("lookIn");
        QTest::addColumn<QString>("accept");
        QTest::newRow("open") << int(QFileDialog::AcceptOpen) << "查找范围：" << "打开";
        QTest::newRow("save") << int(QFileDialog::AcceptSave) << "保存位置：" << "保存";
    }
    void fileDialogSpeaksChinese() {
        QFETCH(int, mode);
        QFETCH(QString, lookIn);
        QFETCH(QString, accept);
        const auto dialog = MakeFileDialog(nullptr, QFileDialog::AcceptMode(mode), "输出PDF",
                                           QString::fromStdString(folder_.string()),
                                           FileKind::kPdf);
        QVERIFY(dialog->testOption(QFileDialog::DontUseNativeDialog));
        QCOMPARE(dialog->windowTitle(), QStringLiteral("输出PDF"));
        QCOMPARE(dialog->labelText(QFileDialog::LookIn), lookIn);
        QCOMPARE(dialog->labelText(QFileDialog::FileName), QStringLiteral("文件名："));
        QCOMPARE(dialog->labelText(QFileDialog::FileType), QStringLiteral("文件类型："));
        QCOMPARE(dialog->labelText(QFileDialog::Accept), accept);
        QCOMPARE(dialog->labelText(QFileDialog::Reject), QStringLiteral("取消"));
        QCOMPARE(dialog->nameFilters(), QStringList{"PDF 文件 (*.pdf)"});
        // Qt's own texts of the dialog (its columns, menus and hints) come from Qt's
        // Chinese catalogue, which the program installs at start.
        QVERIFY(UseChineseToolkitTexts());
        dialog->show();
        auto* tree = dialog->findChild<QTreeView*>();
        QVERIFY(tree);
        const QString nameColumn = tree->model()->headerData(0, Qt::Horizontal).toString();
        QVERIFY2(nameColumn == QStringLiteral("名称"), qPrintable(nameColumn));
        dialog->reject();
    }

    // Saving over a file that exists asks first: "否" shows the dialog again on that file,
    // "是" takes it. A name typed without extension gets the kind's.
    void savingOverAFileAsksFirst() {
        const QString folder = QString::fromStdString(folder_.string());
        std::ofstream(folder_ / "old.csv") << "x";
        RecordingPresenter messages;
        messages.answers = {false, true};
        QStringList offered;
        std::function<void(const char*)> type = [&](const char* name) {
            QTimer::singleShot(0, [&, name] {
                auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                if (!dialog) return;
                offered << dialog->selectedFiles().value(0);
                dialog->selectFile(QString::fromUtf8(name));
                QMetaObject::invokeMethod(dialog, "accept");
            });
        };
        type("old");
        messages.onShow = [&](int, const std::string&) { type("old.csv"); };
        const QString chosen = ChooseFileToSave(nullptr, messages, "导出CSV",
                                                QDir(folder).filePath("new.csv"), FileKind::kCsv);
        QCOMPARE(chosen, QDir(folder).filePath("old.csv"));
        QCOMPARE(messages.shown.size(), size_t{2});
        QCOMPARE(messages.shown[0].first, kAskAttention);
        QCOMPARE(QString::fromStdString(messages.shown[0].second), ReplaceFileQuestion(chosen));
        // First offered the suggested name, then again the file not to be replaced.
        QCOMPARE(offered, (QStringList{QDir(folder).filePath("new.csv"), chosen}));
    }

    // Outside Windows a program is a file without an extension: the program chooser lists it
    // as choosable, beside files with any extension.
    void programWithoutExtensionCanBeChosen() {
        for (const char* name : {"runme", "tool.exe", "notes.txt"}) std::ofstream(folder_ / name) << "x";
        const QString folder = QString::fromStdString(folder_.string());
        const auto dialog =
            MakeFileDialog(nullptr, QFileDialog::AcceptOpen, "设定执行程序或功能", folder,
                           FileKind::kProgram);
        dialog->show();
        auto* model = dialog->findChild<QFileSystemModel*>();
        QVERIFY(model);
        const QModelIndex root = model->index(folder);
        QTRY_COMPARE(model->rowCount(root), 3);
        for (const char* name : {"runme", "tool.exe", "notes.txt"}) {
            const QModelIndex file = model->index(QDir(folder).filePath(name));
            QVERIFY2(model->flags(file).testFlag(Qt::ItemIsEnabled), name);
        }
        // A filter by extension would show it greyed out.
        dialog->setNameFilter(QStringLiteral("PDF 文件 (*.pdf)"));
        QTRY_VERIFY(!model->flags(model->index(QDir(folder).filePath("runme")))
                         .testFlag(Qt::ItemIsEnabled));
        dialog->reject();
    }

    // The settings window's two choosers of a function button open the program's own dialog
    // with their kind's filters.
    void settingsChoosersOfferTheirFilters() {
        Settings settings = DefaultSettings("2026-12-12");
        RecordingPresenter messages;
        SettingsWindow w(settings, folder_, messages, nullptr, [](auto&, auto&) {});
        struct Case {
            QToolButton* button;
            FileKind kind;
            QString title;
        };
        const Case cases[] = {
            {w.programBrowseButton(1), FileKind::kProgram, "设定执行程序或功能"},
            {w.parameterBrowseButton(1), FileKind::kAnyFile, "设定参数或外部档案"},
        };
        for (const Case& c : cases) {
            QStringList filters;
            QString title;
            bool own = false;
            QTimer::singleShot(0, [&] {
                auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                if (!dialog) return;
                filters = dialog->nameFilters();
                title = dialog->windowTitle();
                own = dialog->testOption(QFileDialog::DontUseNativeDialog);
                dialog->reject();
            });
            c.button->click();
            QCOMPARE(filters, FileFilter(c.kind).split(";;"));
            QCOMPARE(title, c.title);
            QVERIFY(own);
        }
    }

    void settingsWindowShowsSettings() {
        Settings settings = DefaultSettings("2026-12-12");
        settings.user.functionButtons.flags = "1x0";
        RecordingPresenter messages;
        SettingsWindow w(settings, folder_, messages, nullptr, [](auto&, auto&) {});
        QCOMPARE(w.windowTitle(), QStringLiteral("用户基本资料设定"));
        QCOMPARE(w.pages()->count(), 2);
        QCOMPARE(w.pages()->tabText(0), QStringLiteral("用户资料"));
        QCOMPARE(w.pages()->tabToolTip(0), QStringLiteral("用户基本资料设定"));
        QCOMPARE(w.pages()->tabText(1), QStringLiteral("附挂功能"));
        QStringList headings;
        for (QLabel* label : w.pages()->widget(1)->findChildren<QLabel*>()) {
            headings << label->text();
        }
        QVERIFY(headings.contains(QStringLiteral("参数与档案")));
        QCOMPARE(w.pages()->tabToolTip(1), QStringLiteral("系统附挂执行程式设定"));
        QCOMPARE(w.userField(0)->text(), QString::fromUtf8(kDefaultSystemTitle));
        QCOMPARE(w.userField(3)->text(), QString::fromUtf8(kDefaultUserLine2));
        QVERIFY(w.buttonBox(1)->isChecked());
        QVERIFY(!w.buttonBox(2)->isChecked());  // only "1" ticks a box
        QVERIFY(!w.buttonBox(6)->isChecked());
        QCOMPARE(w.buttonBox(4)->text(), QStringLiteral("程序 4"));
        QCOMPARE(w.programField(2)->text(), QStringLiteral("wmplayer.exe"));
        QCOMPARE(w.parameterField(1)->text(), QString::fromUtf8(kDefaultWebAddress));
        QCOMPARE(w.programBrowseButton(3)->toolTip(), QStringLiteral("设定执行程序或功能"));
        QCOMPARE(w.parameterBrowseButton(3)->toolTip(), QStringLiteral("设定参数或外部档案"));
        QCOMPARE(w.testButton(5)->toolTip(), QStringLiteral("连结功能测试"));
        QCOMPARE(w.saveButton()->text(), QStringLiteral("储存资料"));
        QCOMPARE(w.saveButton()->toolTip(), QStringLiteral("储存用户基本资料"));
        QCOMPARE(w.leaveButton()->text(), QStringLiteral("  离开  "));
        QCOMPARE(w.leaveButton()->toolTip(), QStringLiteral("离开基本资料异动系统"));
        // Hints follow the text.
        QCOMPARE(w.programField(2)->toolTip(), QStringLiteral("wmplayer.exe"));
        w.programField(2)->end(false);
        QTest::keyClicks(w.programField(2), "x");
        QCOMPARE(w.programField(2)->toolTip(), QStringLiteral("wmplayer.exex"));
        w.userField(1)->setText(QStringLiteral("很长的报表抬头"));
        QCOMPARE(w.userField(1)->toolTip(), QStringLiteral("很长的报表抬头"));
    }

    void settingsWindowSavesWhatWasTyped() {
        Settings settings = DefaultSettings("2026-12-12");
        RecordingPresenter messages;
        SettingsWindow w(settings, folder_, messages, nullptr, [](auto&, auto&) {});
        QSignalSpy titles(&w, &SettingsWindow::systemTitleChanged);
        w.userField(0)->setText(QStringLiteral("  康健诊所  "));
        w.userField(2)->setText(QStringLiteral("台北市 中正路 1 号"));
        w.buttonBox(1)->setChecked(false);
        w.buttonBox(5)->setChecked(true);
        w.descriptionField(5)->setText(QStringLiteral("  记事本 "));
        w.programField(5)->setText(QStringLiteral(" D:\\工具\\note.exe "));
        w.parameterField(5)->setText(QStringLiteral(" C:\\资料\\a b.txt"));
        w.saveButton()->click();

        QCOMPARE(w.result(), int(QDialog::Accepted));
        QCOMPARE(settings.user.systemTitle, std::string("  康健诊所  "));  // as typed
        QCOMPARE(settings.user.reportHeader.userLine1, std::string("台北市 中正路 1 号"));
        QCOMPARE(settings.user.functionButtons.flags, std::string("011010"));
        QCOMPARE(settings.user.functionButtons.buttons[4].description, std::string("记事本"));
        QCOMPARE(settings.user.functionButtons.buttons[4].program,
                 std::string("D:\\工具\\note.exe"));
        QCOMPARE(settings.user.functionButtons.buttons[4].parameter,
                 std::string("C:\\资料\\a b.txt"));
        QCOMPARE(titles.count(), 1);
        QCOMPARE(titles.at(0).at(0).toString(), QStringLiteral("  康健诊所  "));
        QVERIFY(messages.shown.empty());

        Settings back;
        QVERIFY(LoadSettingsFile(SettingsFilePath(folder_), "2026-12-12", back).ok);
        QVERIFY(back == settings);
    }

    void leavingSavesNothing() {
        Settings settings = DefaultSettings("2026-12-12");
        const Settings before = settings;
        RecordingPresenter messages;
        SettingsWindow w(settings, folder_, messages, nullptr, [](auto&, auto&) {});
        w.userField(0)->setText(QStringLiteral("不要储存"));
        w.buttonBox(6)->setChecked(true);
        w.leaveButton()->click();
        QCOMPARE(w.result(), int(QDialog::Rejected));
        QVERIFY(settings == before);
        QVERIFY(!fs::exists(SettingsFilePath(folder_)));
    }

    void failedSaveIsReportedAndValuesStayInMemory() {
        Settings settings = DefaultSettings("2026-12-12");
        RecordingPresenter messages;
        const fs::path notAFolder = folder_ / "plain";
        { std::ofstream(notAFolder) << "x"; }
        SettingsWindow w(settings, notAFolder, messages, nullptr, [](auto&, auto&) {});
        w.userField(0)->setText(QStringLiteral("新标题"));
        w.saveButton()->click();
        QCOMPARE(settings.user.systemTitle, std::string("新标题"));
        QCOMPARE(int(messages.shown.size()), 1);
        QCOMPARE(messages.shown[0].first, int(kInformImportant));
    }

    void testButtonLaunchesTheRowTrimmed() {
        Settings settings = DefaultSettings("2026-12-12");
        RecordingPresenter messages;
        std::vector<std::pair<std::string, std::string>> launched;
        SettingsWindow w(settings, folder_, messages, nullptr,
                         [&](const std::string& program, const std::string& parameter) {
                             launched.push_back({program, parameter});
                         });
        w.programField(4)->setText(QStringLiteral("  E:\\播放\\player.exe "));
        w.parameterField(4)->setText(QStringLiteral(" /play  "));
        w.testButton(4)->click();
        w.testButton(1)->click();
        QCOMPARE(int(launched.size()), 2);
        QCOMPARE(launched[0].first, std::string("E:\\播放\\player.exe"));
        QCOMPARE(launched[0].second, std::string("/play"));
        QCOMPARE(launched[1].first, std::string(""));
        QCOMPARE(launched[1].second, std::string(kDefaultWebAddress));
        QVERIFY(!fs::exists(SettingsFilePath(folder_)));  // testing saves nothing
    }

    // The program gets its arguments as a list: shell characters stay plain text.
    void startsProgramsWithoutAShell() {
        const fs::path script = folder_ / "mark.sh";
        {
            std::ofstream out(script);
            out << "#!/bin/sh\nprintf '%s' \"$1\" > \"$2\"\n";
        }
        fs::permissions(script, fs::perms::owner_all);
        const fs::path output = folder_ / "out.txt";
        const fs::path injected = folder_ / "injected";
        const std::string parameter = "\"a b; touch " + injected.string() + "\" " + output.string();
        LaunchExternal(script.string(), parameter);
        QTRY_VERIFY_WITH_TIMEOUT(fs::exists(output) && fs::file_size(output) > 0, 10000);
        std::ifstream in(output);
        std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        QCOMPARE(written, "a b; touch " + injected.string());
        QVERIFY(!fs::exists(injected));
    }

    // Without a program the parameter opens through the desktop's opener.
    void opensDocumentsAndAddressesThroughTheDesktop() {
        UrlCatcher catcher;
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
        const fs::path document = folder_ / "说明 文件.txt";
        { std::ofstream(document) << "x"; }
        LaunchExternal("", std::string(kDefaultWebAddress));
        LaunchExternal("  ", " " + document.string() + " ");
        LaunchExternal("", "");
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        QCOMPARE(catcher.urls.size(), 2);
        QCOMPARE(catcher.urls[0], QUrl(QString::fromUtf8(kDefaultWebAddress)));
        QCOMPARE(catcher.urls[1], QUrl::fromLocalFile(QString::fromStdString(document.string())));
    }

private:
    fs::path folder_;
};

}  // namespace olva

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    olva::AppUiTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "app_ui_test.moc"
