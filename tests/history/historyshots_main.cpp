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
#include "support/shots.h"
#include "support/visitseries.h"

using namespace olva;
using namespace olva::history;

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
        test::SaveShot(window, folder + "/history_ten_figures.png");
        window.Charts()->setCurrentIndex(1);
        test::SaveShot(window, folder + "/history_ten_meridians.png");
        window.Charts()->setCurrentIndex(0);
        window.FigureBox(HistoryFigure::kEci)->setChecked(false);
        window.FigureBox(HistoryFigure::kAutonomic)->setChecked(false);
        test::SaveShot(window, folder + "/history_ten_four_figures.png");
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
        test::SaveShot(window, folder + "/history_" + number + ".png");
        if (number[4] == '2') window.WritePdf(folder + "/history_one.pdf");
    }
    {
        // A subject measured weekly for three years: 150 visits, every fourth high.
        records::SubjectFields f;
        f.CustNo = "H2009";
        f.Name = "陈静";
        f.Sex = false;
        const auto subject = records::ReadSubject(*sample.db, records::AddSubject(*sample.db, f).rowKey);
        test::StoreWeeklyVisits(*sample.db, subject, EncodeDate(2023, 1, 2), 150);
        auto context = sample.Context("H2009");
        HistoryWindow window(context);
        window.Load();
        test::SaveShot(window, folder + "/history_many_figures.png");
        window.Charts()->setCurrentIndex(1);
        test::SaveShot(window, folder + "/history_many_meridians.png");
        window.WritePdf(folder + "/history_many.pdf");
    }
    return 0;
}
