// The history window over a sample database, offscreen.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QtTest>

#include "compare/ui/compareprinting.h"
#include "history/ui/historychartpanel.h"
#include "history/ui/historywindow.h"
#include "historyuifixture.h"
#include "widgets/filedialogs.h"

using namespace olva;
using namespace olva::history;

namespace {

int PdfPages(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return -1;
    const QByteArray bytes = f.readAll();
    if (!bytes.startsWith("%PDF-")) return -1;
    return static_cast<int>(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") +
                            bytes.count("/Type /Page "));
}

QString CellText(QTableView* table, int row, int column) {
    return table->model()->index(row, column).data().toString();
}

}  // namespace

class HistoryUiTest : public QObject {
    Q_OBJECT

private slots:
    void showsTheVisitsOldestFirstWithBothCharts() {
        test::HistorySample sample;
        auto context = sample.Context("h2001");
        HistoryWindow window(context);
        QVERIFY(window.Load());
        window.show();
        QCOMPARE(window.windowTitle(), QString("历次趋势分析"));
        QTableView* table = window.Table();
        QCOMPARE(table->model()->rowCount(), 10);
        QCOMPARE(table->model()->columnCount(), static_cast<int>(kHistoryColumnCount));
        QVERIFY(window.SubjectLabel()->text().contains("王小明"));
        QCOMPARE(CellText(table, 2, kPotentialColumn), QString("高电位"));
        QCOMPARE(CellText(table, 0, kChangeFromPreviousColumn), QString(kNoChangeText));
        // The third visit is the first of high potential: nothing to compare it with.
        QCOMPARE(CellText(table, 2, kChangeFromFirstColumn), QString(kNoChangeText));
        QVERIFY(CellText(table, 3, kChangeFromPreviousColumn) != QString(kNoChangeText));
        // Dates rise down the table.
        QVERIFY(window.Session().History().visits.front().record.MeDate <
                window.Session().History().visits.back().record.MeDate);
        // Both charts paint without trouble at the window's size.
        for (int tab = 0; tab < 2; ++tab) {
            window.Charts()->setCurrentIndex(tab);
            const QImage shot = window.Charts()->currentWidget()->grab().toImage();
            QVERIFY(!shot.isNull());
            QVERIFY(shot.pixelColor(shot.width() / 2, shot.height() / 2) != QColor(Qt::black));
        }
        QVERIFY(window.ButtonAt(HistoryWindow::kPrint)->isEnabled());
    }

    void figureChoicesReachChartAndChangeColumns() {
        test::HistorySample sample;
        auto context = sample.Context("H2001");
        HistoryWindow window(context);
        QVERIFY(window.Load());
        window.FigureBox(HistoryFigure::kEci)->setChecked(false);
        QVERIFY(!window.Session().Figures()[static_cast<std::size_t>(HistoryFigure::kEci)]);
        window.ChangeFigureBox()->setCurrentIndex(static_cast<int>(HistoryFigure::kYinYang));
        QCOMPARE(window.Session().ChangeFigure(), HistoryFigure::kYinYang);
        QVERIFY(window.Table()->model()->headerData(kChangeFromFirstColumn, Qt::Horizontal)
                    .toString()
                    .contains("阴阳比"));
        const auto change = window.Session().ChangeFromFirstOfSamePotential(3);
        QVERIFY(change.has_value());
        QCOMPARE(CellText(window.Table(), 3, kChangeFromFirstColumn),
                 QString::fromStdString(ChangeText(change, 2)));
    }

    void doubleClickOpensTheVisitAndReadsAgain() {
        test::HistorySample sample;
        auto context = sample.Context("H2001");
        HistoryWindow window(context);
        QVERIFY(window.Load());
        window.show();
        const std::int64_t key = window.Session().History().visits[4].record.MKEY;
        window.OpenVisit(4);
        QCOMPARE(sample.opened, std::vector<std::int64_t>{key});
        QVERIFY(window.isVisible());
        QCOMPARE(window.Table()->model()->rowCount(), 10);
        // Read again, the visit opened stays chosen.
        QCOMPARE(window.Table()->currentIndex().row(), 4);
        window.OpenVisit(10);
        QCOMPARE(sample.opened.size(), std::size_t{1});

        // Enter on a row opens it as a double-click does.
        window.Table()->setFocus();
        window.Table()->setCurrentIndex(window.Table()->model()->index(6, 0));
        QTest::keyClick(window.Table(), Qt::Key_Return);
        const std::int64_t seventh = window.Session().History().visits[6].record.MKEY;
        QCOMPARE(sample.opened, (std::vector<std::int64_t>{key, seventh}));
        const QRect cell = window.Table()->visualRect(window.Table()->model()->index(1, 3));
        // A view takes a double-click only on the row its press went to.
        QTest::mouseClick(window.Table()->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(window.Table()->viewport(), Qt::LeftButton, {}, cell.center());
        const std::int64_t second = window.Session().History().visits[1].record.MKEY;
        QCOMPARE(sample.opened, (std::vector<std::int64_t>{key, seventh, second}));

        // Without a way to open visits, a double-click does nothing.
        auto quiet = sample.Context("H2001", false);
        HistoryWindow other(quiet);
        QVERIFY(other.Load());
        other.OpenVisit(0);
        QCOMPARE(sample.opened.size(), std::size_t{3});
    }

    // Opened from the analysis window, which shows the visit itself: the window closes.
    void aVisitOpenedForTheAnalysisWindowClosesTheWindow() {
        test::HistorySample sample;
        auto context = sample.Context("H2001");
        context.closeOnVisit = true;
        HistoryWindow window(context);
        QVERIFY(window.Load());
        window.show();
        const std::int64_t key = window.Session().History().visits[2].record.MKEY;
        window.OpenVisit(2);
        QCOMPARE(sample.opened, std::vector<std::int64_t>{key});
        QVERIFY(!window.isVisible());
        QCOMPARE(window.result(), int(QDialog::Accepted));
    }

    void oneVisitOrNoneShowsTheTextInsteadOfCharts() {
        test::HistorySample sample;
        for (const char* number : {"H2002", "H2003"}) {
            auto context = sample.Context(number);
            HistoryWindow window(context);
            QVERIFY(window.Load());
            QCOMPARE(window.Table()->model()->rowCount(), number[4] == '2' ? 1 : 0);
            QVERIFY(!window.Session().EmptyText().empty());
            QVERIFY(sample.messages.shown.empty());
        }
    }

    void printsBothChartsIntoAPdf() {
        test::HistorySample sample;
        auto context = sample.Context("H2001");
        HistoryWindow window(context);
        QVERIFY(window.Load());
        const QString file = QDir(sample.folder.path()).filePath("趋势.pdf");
        QVERIFY(window.WritePdf(file));
        // Both charts, then the table of the ten visits.
        QCOMPARE(PdfPages(file), 3);

        // "输出PDF" asks for the file with the subject's number in the suggested name.
        QString suggested;
        const QString chosen = QDir(sample.folder.path()).filePath("chosen.pdf");
        window.Printing().SetPdfFileChooser([&](const QString& name) {
            suggested = name;
            return chosen;
        });
        window.ButtonAt(HistoryWindow::kPdf)->click();
        QCOMPARE(suggested, QString("Olva 历次趋势_H2001.pdf"));
        QCOMPARE(PdfPages(chosen), 3);

        // A file that cannot be written is told, and the window goes on.
        const QString bad = QDir(sample.folder.path()).filePath("no/such/folder/x.pdf");
        QVERIFY(!window.WritePdf(bad));
        QCOMPARE(sample.messages.shown.size(), std::size_t{1});
        QVERIFY(!QFile::exists(bad));
    }

    // The save dialog is labelled in Chinese and replaces a file only after a yes; a no
    // asks again, a cancel then keeps the file.
    void saveDialogAsksBeforeReplacing() {
        test::HistorySample sample;
        const QString existing = QDir(sample.folder.path()).filePath("old.pdf");
        {
            QFile f(existing);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("keep");
        }
        struct Case {
            bool replace;  // the answer to the question
            int dialogs;   // dialogs shown: accepted, then cancelled after a no
            QString chosen;
        } cases[] = {{false, 2, QString()}, {true, 1, existing}};
        for (const Case& c : cases) {
            sample.messages.shown.clear();
            sample.messages.answers = {c.replace};
            QStringList labels;
            int shown = 0;
            QTimer poll;
            connect(&poll, &QTimer::timeout, [&] {
                auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                if (!dialog || !dialog->isVisible()) return;
                ++shown;
                labels = QStringList{dialog->windowTitle(), dialog->labelText(QFileDialog::Accept),
                                     dialog->labelText(QFileDialog::Reject),
                                     dialog->labelText(QFileDialog::FileName)};
                if (shown == 1)
                    static_cast<QDialog*>(dialog)->accept();
                else
                    dialog->close();
            });
            poll.start(20);
            const QString chosen =
                ChooseFileToSave(nullptr, sample.messages, "输出PDF", existing, FileKind::kPdf);
            poll.stop();
            QCOMPARE(chosen, c.chosen);
            QCOMPARE(shown, c.dialogs);
            QCOMPARE(labels, (QStringList{"输出PDF", "保存", "取消", "文件名："}));
            QCOMPARE(sample.messages.shown.size(), std::size_t{1});
            QCOMPARE(sample.messages.shown[0].first, 2);
            QCOMPARE(sample.messages.shown[0].second, ReplaceFileQuestion(existing).toStdString());
        }
        QFile kept(existing);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("keep"));
    }

    // "输出PDF" opens that dialog with the subject's number in the suggested name, in the
    // documents folder (or the home folder); cancelled, nothing is written or told.
    void pdfButtonOpensTheSaveDialog() {
        test::HistorySample sample;
        auto context = sample.Context("H2001");
        HistoryWindow window(context);
        QVERIFY(window.Load());
        window.show();
        QString title, name, folder;
        QTimer poll;
        connect(&poll, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible()) return;
            title = dialog->windowTitle();
            if (auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit")) name = edit->text();
            folder = dialog->directory().absolutePath();
            dialog->close();
        });
        poll.start(20);
        window.ButtonAt(HistoryWindow::kPdf)->click();
        poll.stop();
        QCOMPARE(title, QString("输出PDF"));
        QCOMPARE(name, QString("Olva 历次趋势_H2001.pdf"));
        QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (documents.isEmpty() || !QDir(documents).exists()) documents = QDir::homePath();
        QCOMPARE(folder, QDir(documents).absolutePath());
        QVERIFY(sample.messages.shown.empty());
    }

    // "打印" without a printer tells so; on the printer chosen in the set-up it prints both
    // pages there.
    void printsOnTheChosenPrinter() {
        test::HistorySample sample;
        auto context = sample.Context("H2001");
        HistoryWindow window(context);
        QVERIFY(window.Load());
        QPrinter* printer = window.Printing().Printer();
        if (printer->outputFormat() == QPrinter::PdfFormat && printer->outputFileName().isEmpty()) {
            QVERIFY(!window.Print());
            QCOMPARE(sample.messages.shown.back().second,
                     std::string(compare::kNoPrinterMessage));
            QCOMPARE(sample.tones, std::vector<int>{1});
        }
        const QString file = QDir(sample.folder.path()).filePath("printed.pdf");
        printer = window.Printing().Printer();
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(file);
        QVERIFY(window.Print());
        QCOMPARE(PdfPages(file), 3);
    }

    void unknownSubjectIsToldAndNoWindowStays() {
        test::HistorySample sample;
        auto context = sample.Context("X999");
        // Should the window open anyway, close it rather than hang.
        bool opened = false;
        QTimer::singleShot(2000, [&] {
            if (QWidget* w = QApplication::activeModalWidget()) {
                opened = true;
                w->close();
            }
        });
        OpenHistoryWindow(nullptr, context);
        QVERIFY(!opened);
        QCOMPARE(sample.messages.shown.size(), std::size_t{1});
        QVERIFY(QString::fromStdString(sample.messages.shown[0].second).contains("X999"));
        QCOMPARE(sample.tones, std::vector<int>{1});
    }

    void lockedDatabaseIsToldAndLeavesAnEmptyWindow() {
        test::HistorySample sample;
        sample.Lock();
        auto context = sample.Context("H2001");
        HistoryWindow window(context);
        QVERIFY(!window.Load());
        QCOMPARE(sample.messages.shown.size(), std::size_t{1});
        QCOMPARE(sample.messages.shown[0].first, 6);
        QVERIFY(QString::fromStdString(sample.messages.shown[0].second).contains("另一个程序使用"));
        QCOMPARE(window.Table()->model()->rowCount(), 0);
        QVERIFY(!window.ButtonAt(HistoryWindow::kPrint)->isEnabled());
        window.grab();
        sample.Unlock();
        QVERIFY(window.Load());
        QCOMPARE(window.Table()->model()->rowCount(), 10);
    }
};

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    HistoryUiTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "historyui_test.moc"
