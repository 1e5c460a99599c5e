// The chart panel on the offscreen platform, and every chart printed into a PDF at 600 dpi.
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "charts/ui/chartpanel.h"
#include "charts/drawchart.h"
#include "charts/ui/qpaintercanvas.h"
#include "chartsamples.h"
#include "model/messages.h"
#include "support/scriptedmessages.h"
#include "recordingcanvas.h"

using namespace olva;

namespace {

using RecordingPresenter = ::olva::test::ScriptedMessages;

// Every chart, the five-element chart in its three variants.
const ChartChoice kAllCharts[] = {
    {ChartKind::kBar, 1},
    {ChartKind::kSlopeCurve, 1},
    {ChartKind::kRyodoraku, 1},
    {ChartKind::kQuality, 1},
    {ChartKind::kYinYangBalanceA, 1},
    {ChartKind::kYinYangBalanceB, 1},
    {ChartKind::kYinYangDeficiencyExcessA, 1},
    {ChartKind::kYinYangDeficiencyExcessB, 1},
    {ChartKind::kQiBloodBalanceA, 1},
    {ChartKind::kQiBloodBalanceB, 1},
    {ChartKind::kQiBloodDeficiencyExcessA, 1},
    {ChartKind::kQiBloodDeficiencyExcessB, 1},
    {ChartKind::kEnergyBalance, 1},
    {ChartKind::kEci, 1},
    {ChartKind::kAutonomicBalance, 1},
    {ChartKind::kFiveElement, 1},
    {ChartKind::kFiveElement, 2},
    {ChartKind::kFiveElement, 3},
    {ChartKind::kMeridianClockA, 1},
    {ChartKind::kMeridianClockB, 1},
};

// Charts whose first line is the vertical axis on the frame's left edge.
bool StartsWithTheAxis(ChartKind kind) {
    // Round charts and the energy-balance chart are left out, so the PDF test's first-line check
    // and its dark-pixel check at the frame's left edge apply only to the other charts.
    return !IsRoundChart(kind) && kind != ChartKind::kEnergyBalance;
}

// Red, green and blue must be equal and each at most 112, so white and light greys fail. The
// monochrome PDF check holds every recorded pen, brush and font colour to this rule.
bool IsGrey(Rgb c) { return c.r == c.g && c.g == c.b && c.r <= 112; }

}  // namespace

// QTest::qExec in main runs each private slot as a test function. A slot ending in _data supplies
// rows for the slot of the same name, which then runs once per row.
class ChartsUiTest : public QObject {
    Q_OBJECT

private slots:
    // The panel has its 965 by 554 size before any chart or measurement is set. SetChart emits
    // chartChanged exactly once, with the screen title as the first argument and the chart's
    // description as the second.
    void panelHasTheFixedSizeAndAnnouncesTheChart() {
        ChartPanel panel;
        QCOMPARE(panel.size(), QSize(965, 554));
        QSignalSpy changed(&panel, &ChartPanel::chartChanged);
        panel.SetChart({ChartKind::kQiBloodBalanceA, 1});
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toString(), QStringLiteral("经络气血平衡图(A)"));
        QCOMPARE(changed.at(0).at(1).toString(),
                 QStringLiteral("本图为比较身体左侧与右侧表里经络的气血平衡状态，两点之间差距越小越好"));
    }

    // With no input set, the panel still paints the frame: its grey left edge at x = 50, and the
    // window background at x = 20.
    void panelWithoutAMeasurementDrawsTheFrame() {
        ChartPanel panel;
        panel.SetChart({ChartKind::kEci, 1});
        // grab() paints the widget into a pixmap, and toImage() gives the pixels that pixel()
        // reads.
        const QImage image = panel.grab().toImage();
        // The frame's left edge in grey, the window background beside it.
        QCOMPARE(QColor(image.pixel(50, 300)), QColor(128, 128, 128));
        QVERIFY(QColor(image.pixel(20, 300)) != QColor(128, 128, 128));
    }

    void panelDrawsTheBarChart() {
        ChartPanel panel;
        panel.SetInput(test::InputWithWarnings());
        panel.SetChart({ChartKind::kBar, 1});
        const QImage image = panel.grab().toImage();
        // The vertical axis, black and 3 pixels wide, at x = 50.
        QCOMPARE(QColor(image.pixel(50, 100)), QColor(Qt::black));
        // No picture folder is set, yet the bar chart records no picture error.
        QVERIFY(panel.LastPictureError().isEmpty());
    }

    // These two charts read a picture from the folder named at build time by
    // OLVA_CHART_PICTURE_FOLDER. grab() forces a paint, so a failed read would show in
    // LastPictureError or in the pictureError signal.
    void panelDrawsThePictureFromTheProgramFolder() {
        ChartPanel panel;
        panel.SetPictureFolder(QStringLiteral(OLVA_CHART_PICTURE_FOLDER));
        panel.SetInput(test::InputWithWarnings());
        QSignalSpy errors(&panel, &ChartPanel::pictureError);
        for (ChartKind kind : {ChartKind::kYinYangBalanceB, ChartKind::kQiBloodDeficiencyExcessA}) {
            panel.SetChart({kind, 1});
            panel.grab();
            QVERIFY2(panel.LastPictureError().isEmpty(), qPrintable(panel.LastPictureError()));
        }
        QCOMPARE(errors.count(), 0);
    }

    // An empty temporary folder gives this chart no picture to read.
    void unreadablePictureIsReportedOnceAndTriedAgain() {
        QTemporaryDir empty;
        ChartPanel panel;
        RecordingPresenter presenter;
        panel.SetMessagePresenter(&presenter);
        panel.SetPictureFolder(empty.path());
        panel.SetInput(test::InputWithWarnings());
        QSignalSpy errors(&panel, &ChartPanel::pictureError);
        panel.SetChart({ChartKind::kYinYangBalanceB, 1});
        // Two paints while the picture is still missing: the error must be signalled and presented
        // once, not once per paint.
        panel.grab();
        panel.grab();
        // Lets queued events run before the counts are taken, so a signal or message delivered
        // later is still counted.
        QCoreApplication::processEvents();
        QCOMPARE(errors.count(), 1);
        QVERIFY(errors.at(0).at(0).toString().contains(QStringLiteral("ovbkmc.msi")));
        // The presenter records the kind of each message shown: exactly one, of kind
        // kInformAttention.
        QCOMPARE(presenter.Kinds(), std::vector<int>{kInformAttention});
        QVERIFY(!panel.LastPictureError().isEmpty());
        // Nothing of the chart was drawn: the axis column shows the background.
        const QImage image = panel.grab().toImage();
        QVERIFY(QColor(image.pixel(50, 100)) != QColor(Qt::black));

        // Once the picture is there, the next repaint draws the chart.
        QDir(empty.path()).mkpath(QStringLiteral("DATA"));
        QVERIFY(QFile::copy(QStringLiteral(OLVA_CHART_PICTURE_FOLDER "/DATA/ovbkmc.msi"),
                            empty.path() + QStringLiteral("/DATA/ovbkmc.msi")));
        // The failed load is not remembered: this paint reads the copied file, clears
        // LastPictureError and draws the black axis. The error count stays at 1, so a successful
        // read emits nothing.
        const QImage again = panel.grab().toImage();
        QVERIFY(panel.LastPictureError().isEmpty());
        QCOMPARE(QColor(again.pixel(50, 100)), QColor(Qt::black));
        QCOMPARE(errors.count(), 1);
    }

    // Runs the PDF test twice, once in colour and once in monochrome.
    void everyChartPrintsIntoAPdfInItsFrame_data() {
        QTest::addColumn<bool>("monochrome");
        QTest::newRow("colour") << false;
        QTest::newRow("monochrome") << true;
    }

    void everyChartPrintsIntoAPdfInItsFrame() {
        QFETCH(bool, monochrome);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("charts.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        printer.setResolution(600);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setFullPage(true);
        QPainter painter(&printer);
        // Every position below is computed with Mm(..., 600), so the printer must really paint at
        // 600 dpi.
        QCOMPARE(printer.resolution(), 600);
        const ChartInput input = test::InputWithWarnings();
        const int lh = Mm(1, 600) + painter.fontMetrics().height();
        // The frame's top is three lines below the starting position of 10 mm.
        const int top = Mm(10, 600) + 3 * lh;
        bool first = true;
        for (const ChartChoice& choice : kAllCharts) {
            const QByteArray name = QByteArray::fromStdString(
                ChartScreenTitle(choice.kind, choice.variant));
            // One chart to a page, so the page count later equals the number of charts and page i
            // belongs to kAllCharts[i].
            if (!first) printer.newPage();
            first = false;
            QPainterCanvas page(painter);
            test::RecordingCanvas record;
            // TeeCanvas passes each call to both the PDF page and the recording canvas, so the
            // recorded coordinates are the ones painted.
            test::TeeCanvas tee(page, record);
            PrintedChartState state;
            state.y = Mm(10, 600);
            state.lineHeight = lh;
            state.usableWidth = std::min(printer.width(), 8 * 600);
            state.monochrome = monochrome;
            const ChartResult result = PrintChart(tee, choice, input, state);
            QVERIFY2(result.drawn, name);
            // PrintChart moves the position down by four lines plus the 90 mm frame, which is
            // where a following chart would start.
            QCOMPARE(state.y, Mm(10, 600) + 4 * lh + Mm(90, 600));
            // The frame: 30 mm from the page's left edge, 150 mm wide (the round charts
            // 10 mm and 160 mm), 90 mm high, three lines below the position. Every shape
            // stays in it, but for the legend one line above it and the lines that reach
            // past its right edge (baseline 2 mm, balance legend 4 mm).
            const bool round = IsRoundChart(choice.kind);
            const int left = Mm(round ? 10 : 30, 600);
            const int right = left + Mm(round ? 160 : 150, 600);
            // Polygons are checked by their points, and texts and bitmaps are skipped. For every
            // other call, the first four arguments are taken as two corners: x at indices 0 and 2,
            // y at 1 and 3.
            for (const test::Call& c : record.calls) {
                std::vector<int> xs, ys;
                if (c.op == test::Op::kPolygon) {
                    for (const CanvasPoint& p : c.points) xs.push_back(p.x), ys.push_back(p.y);
                } else if (c.op != test::Op::kText && c.op != test::Op::kBitmap) {
                    xs = {c.args[0], c.args[2]};
                    ys = {c.args[1], c.args[3]};
                }
                // The allowances are 5 mm past the right edge, one line above the frame and 1 mm
                // below it.
                for (int x : xs) QVERIFY2(x >= left && x <= right + Mm(5, 600), name);
                for (int y : ys) QVERIFY2(y >= top - lh && y <= top + Mm(90, 600) + Mm(1, 600), name);
            }
            if (StartsWithTheAxis(choice.kind)) {
                // For these charts the first line drawn starts at the frame's top-left corner,
                // with a pen 0.3 mm wide.
                const auto lines = record.Of(test::Op::kLine);
                QVERIFY(!lines.empty());
                QCOMPARE(lines[0].args[0], left);
                QCOMPARE(lines[0].args[1], top);
                QCOMPARE(lines[0].pen.width, Mm(0.3, 600));
            }
            // Printed charts draw no bitmap.
            QVERIFY(record.Of(test::Op::kBitmap).empty());
            // The printed title in blue (or its grey) above the frame.
            const auto title = record.Texts(ChartPrintedTitle(choice.kind, choice.variant));
            QCOMPARE(title.size(), std::size_t{1});
            QCOMPARE(title[0].args[1], Mm(10, 600) + lh);
            if (monochrome) {
                // In monochrome every recorded call, not only the filled shapes, must use grey
                // pen, brush and font colours.
                for (const test::Call& c : record.calls) {
                    QVERIFY2(IsGrey(c.pen.colour), name);
                    QVERIFY2(IsGrey(c.brush.colour), name);
                    QVERIFY2(IsGrey(c.font.colour), name);
                }
            }
        }
        // Ending the painter finishes the PDF file before it is read back and checked for the
        // %PDF- header.
        painter.end();
        QFile pdf(path);
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        QVERIFY(pdf.read(5) == "%PDF-");

        const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
        // Without pdftoppm only the rendered-pixel check is skipped; the drawing checks above have
        // already run.
        if (pdftoppm.isEmpty()) QSKIP("pdftoppm not installed: the PDF's pixels are not checked");
        // At 100 dpi the frame's left edge (30 mm) is pixel column 118.
        const QString prefix = dir.filePath(QStringLiteral("page"));
        // Renders every page at 100 dpi into PNG files named from the prefix; a nonzero exit fails
        // the test.
        QCOMPARE(QProcess::execute(pdftoppm, {QStringLiteral("-r"), QStringLiteral("100"),
                                              QStringLiteral("-png"), path, prefix}),
                 0);
        QStringList pages = QDir(dir.path()).entryList({QStringLiteral("page*.png")});
        // Sorted by name, so the i-th file is taken as the page of kAllCharts[i].
        pages.sort();
        QCOMPARE(pages.size(), static_cast<int>(std::size(kAllCharts)));
        for (int i = 0; i < pages.size(); ++i) {
            const QString& name = pages[i];
            const QImage image(dir.filePath(name));
            QVERIFY(!image.isNull());
            if (StartsWithTheAxis(kAllCharts[i].kind)) {
                // top is in 600-dpi pixels, and multiplying by 100/600 gives the 100-dpi row. The
                // sample is taken 100 rows (25.4 mm) below the frame's top, across columns 116 to
                // 120 around column 118. That way antialiasing or a pixel of offset still finds
                // the dark axis.
                const int frameTop = top * 100 / 600;
                int darkest = 255;
                for (int x = 116; x <= 120; ++x)
                    darkest = std::min(darkest, qGray(image.pixel(x, frameTop + 100)));
                QVERIFY2(darkest < 80, qPrintable(name));
            }
            if (monochrome) {
                // Every second pixel is checked in each direction. The channels may differ by 2 to
                // allow for rendering noise.
                for (int y = 0; y < image.height(); y += 2)
                    for (int x = 0; x < image.width(); x += 2) {
                        const QColor c(image.pixel(x, y));
                        QVERIFY2(std::abs(c.red() - c.green()) <= 2 && std::abs(c.green() - c.blue()) <= 2,
                                 qPrintable(name));
                    }
            }
        }
    }
};

int main(int argc, char** argv) {
    // Chooses the offscreen platform unless one is already set. This must happen before
    // QApplication is built, since the platform is picked then.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ChartsUiTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "chartsui_test.moc"
