// Pictures of the comparison windows in each mode and their printouts as PDF files:
// compare_shots <folder>. Not a test; run it to look at the windows and pages.

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QTableView>

#include "compare/ui/comparelists.h"
#include "records/ui/measurementlistwidget.h"
#include "compare/ui/compareselectwindow.h"
#include "compare/ui/comparetwowindow.h"
#include "compare/ui/multicomparewindow.h"
#include "compareuifixture.h"
#include "records/ui/measurementtablemodel.h"
#include "records/ui/subjectlistwidget.h"
#include "support/shots.h"

using namespace olva;
using namespace olva::compare;

namespace {

void StandOn(CompareLists& lists, const char* number, int row) {
    lists.Subjects()->List().GotoNumber(number);
    lists.Subjects()->ShowCurrent();
    emit lists.Subjects()->CurrentChanged();
    lists.Measurements()->setCurrentIndex(lists.MeasurementModel()->index(row, 0));
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString folder = argc > 1 ? argv[1] : ".";
    QDir().mkpath(folder);
    test::CompareSample sample;

    {
        CompareTwoWindow two(sample.context);
        test::SaveShot(two, folder + "/compare_two_empty.png");
        StandOn(*two.Lists(), "B2002", 1);
        two.ChooseRecord2();
        test::SaveShot(two, folder + "/compare_two_bars.png");
        two.SetCurve(true);
        test::SaveShot(two, folder + "/compare_two_curve.png");
        two.WritePdf(folder + "/compare_two_curve.pdf");
        two.SetCurve(false);
        two.WritePdf(folder + "/compare_two_bars.pdf");
    }
    {
        // An all-zero current measurement on paper (an average of 0).
        MeasurementRecord keep = sample.record;
        sample.record.ME.fill(0);
        CompareTwoWindow zero(sample.context);
        zero.WritePdf(folder + "/compare_two_zero.pdf");
        test::SaveShot(zero, folder + "/compare_two_zero.png");
        sample.record = keep;
    }

    CompareSelection selection;
    {
        CompareSelectWindow choose(sample.context, selection);
        for (const char* number : {"B2001", "B2002"}) {
            for (int m = 0; m < 3; ++m) {
                StandOn(*choose.Lists(), number, m);
                choose.Add();
            }
        }
        choose.ChosenRowClicked(4);
        test::SaveShot(choose, folder + "/compare_select.png");
    }
    {
        MultiCompareWindow multi(sample.context, selection);
        test::SaveShot(multi, folder + "/multi_compare.png");
        multi.ItemClicked(2);
        test::SaveShot(multi, folder + "/multi_compare_bounds.png");
        multi.WritePdf(folder + "/multi_compare_bounds.pdf");
    }
    selection.Remove(4);
    MultiCompareWindow five(sample.context, selection);
    five.ItemClicked(0);
    five.ItemClicked(five.List()->count() - 1);
    test::SaveShot(five, folder + "/multi_compare_hidden.png");
    five.WritePdf(folder + "/multi_compare_five.pdf");
    return 0;
}
