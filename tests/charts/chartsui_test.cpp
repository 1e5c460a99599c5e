// The chart panel on the offscreen platform, and every chart printed into a PDF at 600 dpi.
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "charts/chartpanel.h"
#include "charts/drawchart.h"
#include "charts/qpaintercanvas.h"
#include "chartsamples.h"
#include "model/messages.h"
#include "recordingcanvas.h"

using namespace olva;

namespace {

class RecordingPresenter : public MessagePresenter {
public:
    bool ShowMessage(int kind, const std::string& text) override {
        kinds.push_back(kind);
        texts.push_back(text);
        return true;
    }
    std::vector<int> kinds;
    std::vector<std::string> texts;
};

const ChartKind kDrawnKinds[] = {
    ChartKind::kBar,
    ChartKind::kSlopeCurve,
    ChartKind::kRyodoraku,
    ChartKind::kQuality,
    ChartKind::kYinYangBalanceA,
    ChartKind::kYinYangBalanceB,
    ChartKind::kYinYangDeficiencyExcessA,
    ChartKind::kYinYangDeficiencyExcessB,
    ChartKind::kQiBloodBalanceA,
    ChartKind::kQiBloodBalanceB,
    ChartKind::kQiBloodDeficiencyExcessA,
    ChartKind::kQiBloodDeficiencyExcessB,
};

bool IsGrey(Rgb c) { return c.r == c.g && c.g == c.b && c.r <= 112; }

}  // namespace

class ChartsUiTest : public QObject {
    Q_OBJECT

private slots:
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

    void panelWithoutAMeasurementDrawsTheFrame() {
        ChartPanel panel;
        panel.SetChart({ChartKind::kEci, 1});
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
        QVERIFY(panel.LastPictureError().isEmpty());
    }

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

    void unreadablePictureIsReportedOnceAndTriedAgain() {
        QTemporaryDir empty;
        ChartPanel panel;
        RecordingPresenter presenter;
        panel.SetMessagePresenter(&presenter);
        panel.SetPictureFolder(empty.path());
        panel.SetInput(test::InputWithWarnings());
        QSignalSpy errors(&panel, &ChartPanel::pictureError);
        panel.SetChart({ChartKind::kYinYangBalanceB, 1});
        panel.grab();
        panel.grab();
        QCoreApplication::processEvents();
        QCOMPARE(errors.count(), 1);
        QVERIFY(errors.at(0).at(0).toString().contains(QStringLiteral("ovbkmc.msi")));
        QCOMPARE(presenter.kinds, std::vector<int>{kInformAttention});
        QVERIFY(!panel.LastPictureError().isEmpty());
        // Nothing of the chart was drawn: the axis column shows the background.
        const QImage image = panel.grab().toImage();
        QVERIFY(QColor(image.pixel(50, 100)) != QColor(Qt::black));

        // Once the picture is there, the next repaint draws the chart.
        QDir(empty.path()).mkpath(QStringLiteral("DATA"));
        QVERIFY(QFile::copy(QStringLiteral(OLVA_CHART_PICTURE_FOLDER "/DATA/ovbkmc.msi"),
                            empty.path() + QStringLiteral("/DATA/ovbkmc.msi")));
        const QImage again = panel.grab().toImage();
        QVERIFY(panel.LastPictureError().isEmpty());
        QCOMPARE(QColor(again.pixel(50, 100)), QColor(Qt::black));
        QCOMPARE(errors.count(), 1);
    }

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
        QCOMPARE(printer.resolution(), 600);
        const ChartInput input = test::InputWithWarnings();
        const int lh = Mm(1, 600) + painter.fontMetrics().height();
        bool first = true;
        for (ChartKind kind : kDrawnKinds) {
            if (!first) printer.newPage();
            first = false;
            QPainterCanvas page(painter);
            test::RecordingCanvas record;
            test::TeeCanvas tee(page, record);
            PrintedChartState state;
            state.y = Mm(10, 600);
            state.lineHeight = lh;
            state.usableWidth = std::min(printer.width(), 8 * 600);
            state.monochrome = monochrome;
            const ChartResult result = PrintChart(tee, {kind, 1}, input, state);
            QVERIFY(result.drawn);
            QCOMPARE(state.y, Mm(10, 600) + 4 * lh + Mm(90, 600));
            // The first line of every chart is its vertical axis on the frame's left edge.
            const auto lines = record.Of(test::Op::kLine);
            QVERIFY(!lines.empty());
            QCOMPARE(lines[0].args[0], Mm(30, 600));
            QCOMPARE(lines[0].args[1], Mm(10, 600) + 3 * lh);
            QCOMPARE(lines[0].pen.width, Mm(0.3, 600));
            QVERIFY(record.Of(test::Op::kBitmap).empty());
            // The printed title in blue (or its grey) above the frame.
            const auto title = record.Texts(ChartPrintedTitle(kind));
            QCOMPARE(title.size(), std::size_t{1});
            QCOMPARE(title[0].args[1], Mm(10, 600) + lh);
            if (monochrome) {
                for (const test::Call& c : record.calls) {
                    QVERIFY(IsGrey(c.pen.colour));
                    QVERIFY(IsGrey(c.brush.colour));
                    QVERIFY(IsGrey(c.font.colour));
                }
            }
        }
        painter.end();
        QFile pdf(path);
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        QVERIFY(pdf.read(5) == "%PDF-");

        const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
        if (pdftoppm.isEmpty()) QSKIP("pdftoppm not installed: the PDF's pixels are not checked");
        // At 100 dpi the frame's left edge (30 mm) is pixel column 118.
        const QString prefix = dir.filePath(QStringLiteral("page"));
        QCOMPARE(QProcess::execute(pdftoppm, {QStringLiteral("-r"), QStringLiteral("100"),
                                              QStringLiteral("-png"), path, prefix}),
                 0);
        const QStringList pages = QDir(dir.path()).entryList({QStringLiteral("page*.png")});
        QCOMPARE(pages.size(), static_cast<int>(std::size(kDrawnKinds)));
        for (const QString& name : pages) {
            const QImage image(dir.filePath(name));
            QVERIFY(!image.isNull());
            const int frameTop = (Mm(10, 600) + 3 * lh) * 100 / 600;
            int darkest = 255;
            for (int x = 116; x <= 120; ++x)
                darkest = std::min(darkest, qGray(image.pixel(x, frameTop + 100)));
            QVERIFY2(darkest < 80, qPrintable(name));
            if (monochrome) {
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
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ChartsUiTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "chartsui_test.moc"
