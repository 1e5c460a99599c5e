// The comparison windows over a sample database, offscreen.
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QPrinter>
#include <QTemporaryDir>
#include <QtTest>

#include "charts/chartformat.h"
#include "compare/ui/comparechartpanel.h"
#include "compare/ui/comparelists.h"
#include "compare/ui/compareprinting.h"
#include "records/ui/measurementlistwidget.h"
#include "compare/ui/compareselectwindow.h"
#include "compare/ui/comparetwowindow.h"
#include "compare/ui/multicomparewindow.h"
#include "compareuifixture.h"
#include "records/ui/measurementtablemodel.h"
#include "records/ui/subjectlistwidget.h"

using namespace olva;
using namespace olva::compare;

namespace {

bool IsPdf(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) && f.read(5) == "%PDF-";
}

void StandOnMeasurement(CompareLists& lists, int row) {
    lists.Measurements()->setCurrentIndex(lists.MeasurementModel()->index(row, 0));
}

}  // namespace

class CompareUiTest : public QObject {
    Q_OBJECT

private slots:
    void compareTwoOpensAtTheCurrentSubject() {
        test::CompareSample sample;
        CompareTwoWindow window(sample.context);
        QCOMPARE(window.Lists()->MeasurementCount(), 3);
        QCOMPARE(window.DataLabel(1, 0)->text(), QString("B2001"));
        QCOMPARE(window.DataLabel(1, 2)->text(), QString::fromStdString(
                                                     FormatFixed(window.Session().Record1().indices.Average, 3, 1)));
        QVERIFY(window.DataLabel(2, 0)->text().isEmpty());
        QCOMPARE(window.StatusLine()->text(), QString("请双击 [数据数据] 栏更改或加载欲比对数据"));
        QVERIFY(!window.Session().Record2());
    }

    void compareTwoChoosesRecordTwoAndPrintsToPdf() {
        test::CompareSample sample;
        CompareTwoWindow window(sample.context);
        window.show();
        // Another subject's measurement: the list moves to B2002, its second measurement.
        auto& list = window.Lists()->Subjects()->List();
        QVERIFY(list.GotoNumber("B2002"));
        window.Lists()->Subjects()->ShowCurrent();
        emit window.Lists()->Subjects()->CurrentChanged();
        StandOnMeasurement(*window.Lists(), 1);
        window.ChooseRecord2();
        QVERIFY(window.Session().Record2().has_value());
        QCOMPARE(window.DataLabel(2, 0)->text(), QString("B2002"));
        QCOMPARE(window.DataLabel(2, 1)->text(), QString("李芳"));
        window.ButtonAt(CompareTwoWindow::kCurve)->click();
        QVERIFY(window.Session().Curve());
        window.ButtonAt(CompareTwoWindow::kBars)->click();
        QVERIFY(!window.Session().Curve());
        QVERIFY(!window.Chart()->grab().isNull());

        QTemporaryDir dir;
        const QString file = dir.filePath("compare.pdf");
        QVERIFY(window.WritePdf(file));
        QVERIFY(IsPdf(file));
        QVERIFY(sample.messages.shown.empty());
        // A folder that does not exist: the message window tells it, the window stays.
        QVERIFY(!window.WritePdf(dir.filePath("missing/compare.pdf")));
        QCOMPARE(sample.messages.shown.size(), std::size_t{1});
        QCOMPARE(sample.tones, std::vector<int>{1});
    }

    // A database error while listing ends that action with the message window.
    void compareTwoSurvivesADatabaseError() {
        test::CompareSample sample;
        sample.db->Execute("DROP TABLE OvData");
        CompareTwoWindow window(sample.context);
        QCOMPARE(window.Lists()->MeasurementCount(), 0);
        QVERIFY(!sample.messages.shown.empty());
        window.ChooseRecord2();
        QVERIFY(!window.Session().Record2());
    }

    void choosingRecordsForTheMultipleComparison() {
        test::CompareSample sample;
        CompareSelection selection;
        {
            CompareSelectWindow choose(sample.context, selection);
            choose.show();
            QVERIFY(!choose.AddButton()->isEnabled());
            QVERIFY(!choose.RemoveButton()->isEnabled());
            for (int m = 0; m < 3; ++m) {
                StandOnMeasurement(*choose.Lists(), m);
                choose.Add();
            }
            // The first again: refused with tone 1.
            StandOnMeasurement(*choose.Lists(), 0);
            choose.Add();
            QCOMPARE(selection.Count(), 3);
            QCOMPARE(sample.tones, std::vector<int>{1});
            QCOMPARE(sample.messages.shown.back().second, std::string(kAlreadyChosenMessage));
            QCOMPARE(choose.ChosenGrid()->item(2, 1)->text(), QString("B2001"));
            QVERIFY(choose.ChosenGrid()->item(3, 1)->text().isEmpty());

            choose.ChosenRowClicked(2);
            QVERIFY(choose.RemoveButton()->isEnabled());
            choose.Remove();
            QCOMPARE(selection.Count(), 2);
            QCOMPARE(choose.ChosenGrid()->item(1, 0)->text(), QString("2"));
            QVERIFY(choose.ChosenGrid()->item(2, 0)->text().isEmpty());
        }

        MultiCompareWindow window(sample.context, selection);
        QCOMPARE(window.List()->count(), 3);
        QCOMPARE(window.List()->item(2)->text(), QString("[隐藏生理界线]"));
        QCOMPARE(window.StatusLine()->text(),
                 QString("请至 [受测者资料] 中点选以绘出生理界线及查阅相关资料."));
        window.ItemClicked(1);
        QCOMPARE(window.Selected(), 2);
        QCOMPARE(window.RecordLabel(0)->text(), QString("B2001"));
        window.ItemClicked(2);
        QCOMPARE(window.Selected(), 0);
        QVERIFY(window.RecordLabel(0)->text().isEmpty());

        // The choosing window opened from here: the list is filled anew afterwards.
        window.SetChooser([&] { selection.Remove(1); });
        window.show();
        window.ChooseRecords();
        QVERIFY(window.isVisible());
        QCOMPARE(window.List()->count(), 2);

        QTemporaryDir dir;
        QVERIFY(window.WritePdf(dir.filePath("multi.pdf")));
        QVERIFY(IsPdf(dir.filePath("multi.pdf")));
    }

    // "列  印" without a printer tells so; once a file printer is chosen in the set-up it
    // prints there.
    void printingOnTheChosenPrinter() {
        test::CompareSample sample;
        CompareTwoWindow window(sample.context);
        QPrinter* printer = window.Printing().Printer();
        const bool noSystemPrinter = printer->outputFormat() == QPrinter::PdfFormat &&
                                     printer->outputFileName().isEmpty();
        if (noSystemPrinter) {
            QVERIFY(!window.Print());
            QCOMPARE(sample.messages.shown.back().second, std::string(kNoPrinterMessage));
            QCOMPARE(sample.tones, std::vector<int>{1});
        }
        QTemporaryDir dir;
        const QString file = dir.filePath("printed.pdf");
        printer = window.Printing().Printer();
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(file);
        QVERIFY(window.Print());
        QVERIFY(IsPdf(file));
    }

    void emptyMultipleComparison() {
        test::CompareSample sample;
        CompareSelection selection;
        MultiCompareWindow window(sample.context, selection);
        QCOMPARE(window.List()->count(), 1);
        QCOMPARE(window.StatusLine()->text(), QString("请点选 [加载数据] 选择欲比对数据."));
        window.ItemClicked(0);
        QCOMPARE(window.Selected(), 0);
        QTemporaryDir dir;
        QVERIFY(window.WritePdf(dir.filePath("empty.pdf")));
    }
};

QTEST_MAIN(CompareUiTest)
#include "compareui_test.moc"
