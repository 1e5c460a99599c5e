// The report's toolkit side: line breaking by the text engine, PDF output with its
// failures and abort, and the abort window.

#include <QApplication>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <filesystem>
#include <algorithm>
#include <fstream>

#include "analysis/analyse.h"
#include "report/reportdata.h"
#include "report/ui/pdffile.h"
#include "report/ui/printabortwindow.h"
#include "report/ui/qttextmeasure.h"
#include "report/ui/reportprinting.h"
#include "support/fullfolder.h"

namespace olva {
namespace {

ReportContent Sample() {
    ReportContent c;
    c.record.ME = {48, 95, 40, 52, 45, 20, 47, 60, 42, 50, 12, 44,
                   55, 100, 38, 43, 30, 49, 53, 70, 41, 46, 28, 70};
    c.record.MeDate = 46000.4375;
    c.subject = {"A001", "王小明", true, 29500, "台北市", "02"};
    c.indices = Analyse(c.record, SubjectData{"A001", "王小明", true, 29500, ""},
                        BuiltInCoefficients());
    c.today = 46005.5;
    c.treatmentRecord = "主诉：失眠";
    FillReportLists(c);
    return c;
}

PrintOptions All() {
    PrintOptions o = ParsePrintOptions(std::string(42, '1'));
    o.headerSpace = false;
    return o;
}

// Aborts at the n-th chance to let events run.
class AbortAt : public PrintJobView {
public:
    explicit AbortAt(int n) : n_(n) {}
    void ShowAbortWindow() override {}
    void HideAbortWindow() override {}
    void ProcessEvents() override { ++seen_; }
    bool AbortRequested() const override { return seen_ >= n_; }

private:
    int n_;
    int seen_ = 0;
};

std::string Bytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

class ReportUiTest : public QObject {
    Q_OBJECT
private slots:
    void BreaksChineseTextAtTheBoxWidth() {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setResolution(600);
        QtTextMeasure measure(printer);
        const Font font{"Tahoma", 10, {}, false};
        std::string text;
        for (int i = 0; i < 60; ++i) text += "经络能量 ";
        const int width = 700 * 600 / 96;
        const std::vector<std::string> lines = measure.BreakLines(font, text, width);
        QVERIFY(lines.size() > 1);
        std::string joined;
        for (const std::string& line : lines) {
            QVERIFY(measure.TextWidth(font, line) <= width);
            QVERIFY(!line.empty());
            joined += line;
        }
        QString all = QString::fromStdString(text).remove(' ');
        QCOMPARE(QString::fromStdString(joined).remove(' '), all);
        QCOMPARE(measure.BreakLines(font, "", width), std::vector<std::string>{""});
        // Chinese without blanks still breaks.
        std::string solid;
        for (int i = 0; i < 200; ++i) solid += "经";
        QVERIFY(measure.BreakLines(font, solid, width).size() > 1);
        QVERIFY(measure.TextHeight(font) > 0);
    }

    void WritesTheWholeReportIntoAPdf() {
        QTemporaryDir dir;
        const std::filesystem::path file = dir.filePath("r.pdf").toStdString();
        NoPrintJobView view;
        const ReportPrintResult r = WriteReportPdf(file, Sample(), All(), QPageSize(QPageSize::A4),
                                                   QPageLayout::Portrait, view);
        QVERIFY(r.printed);
        QVERIFY(r.pages > 5);
        const std::string pdf = Bytes(file);
        QVERIFY(pdf.rfind("%PDF", 0) == 0);
        QVERIFY(pdf.find("Olva Analysis Report_A001") != std::string::npos ||
                pdf.find("FontFile2") != std::string::npos);
        // Nothing beside it is left behind.
        QCOMPARE(static_cast<int>(std::distance(std::filesystem::directory_iterator(dir.path().toStdString()),
                                                std::filesystem::directory_iterator())),
                 1);
    }

    void AnAbortedJobLeavesNoFileAndKeepsAnOldOne() {
        QTemporaryDir dir;
        const std::filesystem::path file = dir.filePath("r.pdf").toStdString();
        {
            std::ofstream old(file);
            old << "old";
        }
        AbortAt view(5);
        const ReportPrintResult r = WriteReportPdf(file, Sample(), All(), QPageSize(QPageSize::A4),
                                                   QPageLayout::Portrait, view);
        QVERIFY(!r.printed);
        QVERIFY(r.aborted);
        QCOMPARE(Bytes(file), std::string("old"));
        QCOMPARE(static_cast<int>(std::distance(std::filesystem::directory_iterator(dir.path().toStdString()),
                                                std::filesystem::directory_iterator())),
                 1);
    }

    void AFileThatCannotBeWrittenIsReported() {
        QTemporaryDir dir;
        const std::filesystem::path file =
            std::filesystem::path(dir.path().toStdString()) / "missing" / "r.pdf";
        NoPrintJobView view;
        const ReportPrintResult r = WriteReportPdf(file, Sample(), All(), QPageSize(QPageSize::Letter),
                                                   QPageLayout::Portrait, view);
        QVERIFY(!r.printed);
        QVERIFY(!r.aborted);
        QVERIFY(!r.error.empty());
        QVERIFY(!std::filesystem::exists(file));
    }

    void TheAbortWindowAbortsTheJob() {
        QtPrintJobView view(nullptr);
        PrintAbortWindow* w = view.Window();
        QCOMPARE(w->windowTitle(), QString("打印"));
        QCOMPARE(w->Message()->text(), QString("分析资料打印中...."));
        QCOMPARE(w->AbortButton()->text(), QString("打印中断"));
        view.ShowAbortWindow();
        QVERIFY(w->isVisible());
        QVERIFY(!view.AbortRequested());
        QTest::mouseClick(w->AbortButton(), Qt::LeftButton);
        QVERIFY(view.AbortRequested());
        QVERIFY(!w->isVisible());
        view.HideAbortWindow();
        view.ShowAbortWindow();
        QVERIFY(!view.AbortRequested());
        view.HideAbortWindow();
    }

    void OnlyAWholePdfCountsAsComplete() {
        QTemporaryDir dir;
        const std::filesystem::path file = dir.filePath("r.pdf").toStdString();
        NoPrintJobView view;
        QVERIFY(WriteReportPdf(file, Sample(), All(), QPageSize(QPageSize::A4),
                               QPageLayout::Portrait, view)
                    .printed);
        const std::string whole = Bytes(file);
        QCOMPARE(CheckPdfComplete(file), std::string());

        const auto written = [&](const std::string& bytes) {
            const std::filesystem::path broken = dir.filePath("broken.pdf").toStdString();
            std::ofstream(broken, std::ios::binary | std::ios::trunc) << bytes;
            return CheckPdfComplete(broken);
        };
        // Cut where a full disk stops the writer, or with a block lost in the middle (a write
        // refused while later ones went through).
        std::string hole = whole;
        std::fill(hole.begin() + whole.size() / 2, hole.begin() + whole.size() / 2 + 4096, '\0');
        std::string shifted = whole;
        shifted.erase(whole.size() / 3, 4096);
        const std::string cases[] = {std::string(),
                                     whole.substr(0, 4096),
                                     whole.substr(0, whole.size() / 2),
                                     whole.substr(0, whole.size() - 7),
                                     whole.substr(0, whole.size() - 1) + "X",
                                     hole,
                                     shifted,
                                     "not a PDF at all"};
        for (const std::string& c : cases) {
            QVERIFY2(!written(c).empty(), qPrintable(QString::number(c.size())));
        }
        QVERIFY(!CheckPdfComplete(dir.filePath("none.pdf").toStdString()).empty());
    }

    void WritesTheWholeReportOnAFullDiskNeverOverTheOldFile() {
        for (const std::size_t room : {std::size_t{0}, std::size_t{20000}}) {
            test::FullFolder full(room);
            full.Put("r.pdf", "old");
            full.Fill();
            NoPrintJobView view;
            ReportPrintResult r;
            {
                test::FullFolder::Scope limit(full);
                r = WriteReportPdf(full / "r.pdf", Sample(), All(), QPageSize(QPageSize::A4),
                                   QPageLayout::Portrait, view);
            }
            QVERIFY2(!r.printed, full.How().c_str());
            QVERIFY(!r.aborted);
            QVERIFY(!r.error.empty());
            QCOMPARE(r.pages, 0);
            QCOMPARE(full.Read("r.pdf"), std::string("old"));
            QCOMPARE(full.Names(), std::vector<std::string>{"r.pdf"});
        }
    }

    void DefaultPdfName() {
        QCOMPARE(DefaultReportPdfName("  A001 "), std::string("Olva Analysis Report_A001.pdf"));
    }
};

}  // namespace olva

QTEST_MAIN(olva::ReportUiTest)
#include "reportui_test.moc"
