// "历次趋势分析" on a laptop screen: it opens within the screen's free area and every control
// can be reached.

#include <QtTest>

#include "history/ui/historywindow.h"
#include "historyuifixture.h"
#include "support/screenfit.h"

using namespace olva;
using namespace olva::history;

class HistoryFitTest : public QObject {
    Q_OBJECT
private slots:
    void historyWindowFits() {
        test::HistorySample sample;
        auto context = sample.Context("h2001");
        HistoryWindow window(context);
        QVERIFY(window.Load());
        OLVA_VERIFY_FITS(window);
    }
};

QTEST_MAIN(HistoryFitTest)
#include "history_fit_test.moc"
