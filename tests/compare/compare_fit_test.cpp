// The comparison windows on a laptop screen: each opens within the screen's free area, every
// control can be reached and the charts are drawn smaller rather than cut.

#include <QtTest>

#include "compare/ui/comparechartpanel.h"
#include "compare/ui/compareselectwindow.h"
#include "compare/ui/comparetwowindow.h"
#include "compare/ui/multicomparewindow.h"
#include "compareuifixture.h"
#include "support/screenfit.h"

using namespace olva;
using namespace olva::compare;

class CompareFitTest : public QObject {
    Q_OBJECT
private slots:
    void compareTwoWindowFits() {
        test::CompareSample sample;
        CompareTwoWindow window(sample.context);
        OLVA_VERIFY_FITS(window);
        // The whole chart is in sight, drawn at a scale that keeps it readable.
        auto* chart = window.findChild<CompareChartPanel*>();
        QVERIFY(chart != nullptr);
        QVERIFY(chart->Scale() >= 0.5);
    }

    void compareSelectWindowFits() {
        test::CompareSample sample;
        CompareSelection selection;
        CompareSelectWindow window(sample.context, selection);
        OLVA_VERIFY_FITS(window);
    }

    void multiCompareWindowFits() {
        test::CompareSample sample;
        CompareSelection selection;
        MultiCompareWindow window(sample.context, selection);
        OLVA_VERIFY_FITS(window);
        auto* chart = window.findChild<CompareChartPanel*>();
        QVERIFY(chart != nullptr);
        QVERIFY(chart->Scale() >= 0.5);
    }
};

QTEST_MAIN(CompareFitTest)
#include "compare_fit_test.moc"
