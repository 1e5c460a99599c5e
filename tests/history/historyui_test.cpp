// The history window over a sample database, offscreen.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QtTest>

#include "compare/ui/compareprinting.h"
#include "history/ui/historychartpanel.h"
#include "history/ui/historywindow.h"
#include "historyuifixture.h"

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
        window.OpenVisit(10);
        QCOMPARE(sample.opened.size(), std::size_t{1});

        // Without a way to open visits, a double-click does nothing.
        auto quiet = sample.Context("H2001", false);
        HistoryWindow other(quiet);
        QVERIFY(other.Load());
        other.OpenVisit(0);
        QCOMPARE(sample.opened.size(), std::size_t{1});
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
        QCOMPARE(PdfPages(file), 2);

        // "输出PDF" asks for the file with the subject's number in the suggested name.
        QString suggested;
        const QString chosen = QDir(sample.folder.path()).filePath("chosen.pdf");
        window.Printing().SetPdfFileChooser([&](const QString& name) {
            suggested = name;
            return chosen;
        });
        window.ButtonAt(HistoryWindow::kPdf)->click();
        QCOMPARE(suggested, QString("Olva 历次趋势_H2001.pdf"));
        QCOMPARE(PdfPages(chosen), 2);

        // A file that cannot be written is told, and the window goes on.
        const QString bad = QDir(sample.folder.path()).filePath("no/such/folder/x.pdf");
        QVERIFY(!window.WritePdf(bad));
        QCOMPARE(sample.messages.shown.size(), std::size_t{1});
        QVERIFY(!QFile::exists(bad));
    }

    // "输出PDF" asks in a dialog labelled in Chinese, and replaces a file only when told to.
    void pdfDialogIsChineseAndAsksBeforeReplacing() {
        test::HistorySample sample;
        auto context = sample.Context("H2001");
        HistoryWindow window(context);
        QVERIFY(window.Load());
        window.show();
        const QString existing = QDir(sample.folder.path()).filePath("old.pdf");
        {
            QFile f(existing);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("keep");
        }
        const QString fresh = QDir(sample.folder.path()).filePath("new.pdf");
        sample.messages.answers = {false};
        QStringList labels;
        int shown = 0;
        QTimer poll;
        connect(&poll, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible()) return;
            ++shown;
            labels << dialog->windowTitle() << dialog->labelText(QFileDialog::Accept)
                   << dialog->labelText(QFileDialog::Reject)
                   << dialog->labelText(QFileDialog::FileName);
            // First the file that exists (not to be replaced), then a new one, chosen and
            // typed into the name field as a user would.
            const QString file = shown == 1 ? existing : fresh;
            dialog->selectFile(file);
            auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
            QVERIFY(name);
            name->setText(file);
            static_cast<QDialog*>(dialog)->accept();
        });
        poll.start(20);
        window.ButtonAt(HistoryWindow::kPdf)->click();
        poll.stop();
        QCOMPARE(shown, 2);
        QCOMPARE(labels.mid(0, 4), (QStringList{"输出PDF", "保存", "取消", "文件名："}));
        QCOMPARE(sample.messages.shown.size(), std::size_t{1});
        QCOMPARE(sample.messages.shown[0].first, 2);
        QVERIFY(QString::fromStdString(sample.messages.shown[0].second).contains("old.pdf"));
        QFile kept(existing);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("keep"));
        QCOMPARE(PdfPages(fresh), 2);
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
