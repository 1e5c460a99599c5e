// Pictures of the history window for ten visits, one visit and none, and its printout as
// a PDF file: history_shots <folder>. Not a test; run it to look at the window and pages.

#include <QApplication>
#include <QDir>
#include <QCheckBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include "history/ui/historywindow.h"
#include "historyuifixture.h"

using namespace olva;
using namespace olva::history;

namespace {

void Save(QWidget& w, const QString& file) {
    w.show();
    QApplication::processEvents();
    w.grab().save(file);
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString folder = argc > 1 ? argv[1] : ".";
    QDir().mkpath(folder);
    test::HistorySample sample;
    {
        auto context = sample.Context("H2001");
        HistoryWindow window(context);
        window.Load();
        Save(window, folder + "/history_ten_figures.png");
        window.Charts()->setCurrentIndex(1);
        Save(window, folder + "/history_ten_meridians.png");
        window.Charts()->setCurrentIndex(0);
        window.FigureBox(HistoryFigure::kEci)->setChecked(false);
        window.FigureBox(HistoryFigure::kAutonomic)->setChecked(false);
        Save(window, folder + "/history_ten_four_figures.png");
        window.FigureBox(HistoryFigure::kEci)->setChecked(true);
        window.FigureBox(HistoryFigure::kAutonomic)->setChecked(true);
        window.WritePdf(folder + "/history_ten.pdf");
        // The save dialog of "输出PDF", pictured and cancelled.
        QTimer::singleShot(300, [&] {
            if (QWidget* dialog = QApplication::activeModalWidget()) {
                dialog->grab().save(folder + "/history_pdf_dialog.png");
                dialog->close();
            }
        });
        window.ButtonAt(HistoryWindow::kPdf)->click();
    }
    for (const char* number : {"H2002", "H2003"}) {
        auto context = sample.Context(number);
        HistoryWindow window(context);
        window.Load();
        Save(window, folder + "/history_" + number + ".png");
        if (number[4] == '2') window.WritePdf(folder + "/history_one.pdf");
    }
    return 0;
}
