// The analysis window and the explanation browser on a laptop screen: each opens within the
// screen's free area and every control of every page can be reached.

#include <QtTest>

#include "analysis/ui/analysiswindow.h"
#include "analysis/ui/explanationwindow.h"
#include "analysiswindowfixture.h"
#include "charts/chartframe.h"
#include "charts/ui/chartpanel.h"
#include "support/screenfit.h"

using namespace olva;

// A Qt Test class. QTEST_MAIN runs each private slot as a test case, and each case builds its own
// fixture, so no state carries from one case to the next.
class AnalysisFitTest : public QObject {
    Q_OBJECT
private slots:
    void analysisWindowFits() {
        test::AnalysisWindowFixture f;
        const std::int64_t subject = f.data.AddSubject("A001", "王小明");
        // A stored, current measurement with mixed states gives the window a subject and a
        // measurement to show. The fit is then checked against filled pages rather than empty
        // ones.
        const std::int64_t mkey =
            f.data.Store(subject, test::MixedStatesRecord(EncodeDateTime({2026, 4, 2, 9, 15, 0})));
        f.MakeCurrent(subject, mkey);
        f.UseKnowledge();
        AnalysisWindow w(f.Context());
        OLVA_VERIFY_FITS(w);
    }

    void chartScalesDownWithTheWindowAndKeepsItsProportions() {
        test::AnalysisWindowFixture f;
        AnalysisWindow w(f.Context());
        // The panel's final size is only known after the window is shown and its pending layout
        // events have run.
        w.show();
        QApplication::processEvents();
        auto* panel = w.findChild<ChartPanel*>();
        QVERIFY(panel != nullptr);
        // The chart may shrink below its full size to fit the screen, but never below half of
        // kPanelWidth.
        QVERIFY(panel->width() <= kPanelWidth);
        QVERIFY(panel->height() <= kPanelHeight);
        QVERIFY(panel->width() >= kPanelWidth / 2);
    }

    void explanationWindowFits() {
        auto db = store::Database::InMemory();
        test::ScriptedMessages messages;
        ExplanationContext context{*db, messages, [](olva::ToneKind) {}};
        KnowledgeRow row{1, {}, {}};
        // Every knowledge text field gets a non-empty text of the form "1:<field>", so every page
        // of the browser has text to lay out.
        for (std::string_view field : kKnowledgeTextFields)
            row.texts[std::string(field)] = "1:" + std::string(field);
        KnowledgeRows table({row});
        ExplanationWindow w(context, table);
        OLVA_VERIFY_FITS(w);
    }
};

QTEST_MAIN(AnalysisFitTest)
#include "analysis_fit_test.moc"
