// Writes pictures of the index, five-element and meridian-clock charts as the panel shows
// them, and their printed pages (colour and monochrome), for looking at:
// charts_index_shots OUTPUT_FOLDER PICTURE_FOLDER.
#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QPrinter>

#include "charts/chartpanel.h"
#include "charts/drawchart.h"
#include "charts/qpaintercanvas.h"
#include "chartsamples.h"

using namespace olva;

namespace {

// These choices and the file names below are matched by index, so both lists must keep the same
// order and length.
const ChartChoice kChoices[] = {
    {ChartKind::kEnergyBalance, 1},  {ChartKind::kEci, 1},
    {ChartKind::kAutonomicBalance, 1}, {ChartKind::kFiveElement, 1},
    {ChartKind::kFiveElement, 2},    {ChartKind::kFiveElement, 3},
    {ChartKind::kMeridianClockA, 1}, {ChartKind::kMeridianClockB, 1},
};

const char* const kNames[] = {"energy-balance", "eci",          "autonomic",     "five-element-1",
                              "five-element-2", "five-element-3", "clock-a", "clock-b"};

}  // namespace

int main(int argc, char** argv) {
    // If no Qt platform is set, the offscreen one is chosen so the program runs without a display.
    // An existing setting is left alone.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The argument count is checked after QApplication is built, so Qt's own options are taken out
    // of argv first. The exit code 2 means the wrong number of arguments.
    if (argc != 3) return 2;
    const QString out = QString::fromLocal8Bit(argv[1]);
    // The output folder and any missing parents are created, since the saves below do not create
    // them.
    QDir().mkpath(out);
    const ChartInput input = test::InputWithWarnings();

    ChartPanel panel;
    panel.SetPictureFolder(QString::fromLocal8Bit(argv[2]));
    panel.SetInput(input);
    for (std::size_t i = 0; i < std::size(kChoices); ++i) {
        // One panel is reused for every chart, with the same input and picture folder. Each grab
        // shows the panel after its chart is switched.
        panel.SetChart(kChoices[i]);
        panel.grab().save(QStringLiteral("%1/screen-%2.png").arg(out, kNames[i]));
    }

    for (bool monochrome : {false, true}) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(
            QStringLiteral("%1/paper-%2.pdf").arg(out, monochrome ? "mono" : "colour"));
        printer.setResolution(600);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setFullPage(true);
        QPainter painter(&printer);
        QFont font(QStringLiteral("Tahoma"));
        font.setPointSize(10);
        painter.setFont(font);
        // The line height is 1 mm at 600 dpi plus the height of the 10-point Tahoma, the same
        // measure used to test for a page break.
        const int lh = Mm(1, 600) + painter.fontMetrics().height();
        QPainterCanvas page(painter);
        PrintedChartState state;
        state.y = Mm(10, 600);
        state.lineHeight = lh;
        // The usable width is limited to 8 inches at 600 dpi even on a wider printable area.
        state.usableWidth = std::min(printer.width(), 8 * 600);
        state.monochrome = monochrome;
        for (const ChartChoice& choice : kChoices) {
            // Two charts to a page, as the report places them.
            if (ChartNeedsNewPage(printer.height(), state.y, lh, 600)) {
                printer.newPage();
                // After a break the next chart starts 15 mm down, while the first page starts at
                // 10 mm.
                state.y = Mm(15, 600);
            }
            PrintChart(page, choice, input, state);
        }
    }
    return 0;
}
