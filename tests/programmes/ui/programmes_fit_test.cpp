// "自订专家疗程" and its two dialogs on a laptop screen: each opens within the screen's free
// area with every control in reach, in query mode and while a condition is edited.

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include "analysiswindowfixture.h"
#include "programmes/ui/programmedialog.h"
#include "programmes/ui/programmeeditorwindow.h"
#include "support/screenfit.h"

using namespace olva;
using namespace olva::programmes;

namespace {

struct Fixture : test::AnalysisWindowFixture {
    std::unique_ptr<ProgrammeEditorWindow> Editor() {
        return std::make_unique<ProgrammeEditorWindow>(
            ProgrammeEditorContext{*data.db, messages, {}, {}});
    }
};

}  // namespace

class ProgrammesFitTest : public QObject {
    Q_OBJECT
private slots:
    void editorAndItsDialogsFit() {
        Fixture f;
        auto w = f.Editor();
        OLVA_VERIFY_FITS(*w);

        QStringList dialogProblems;
        w->onProgrammeDialog = [&](ProgrammeDialog& d) {
            dialogProblems << test::FitProblems(d);
            d.Number()->setText("A01");
            d.Name()->setText("肩颈调理");
            d.SaveButton()->click();
        };
        w->Tool("新增疗程")->click();
        QVERIFY2(dialogProblems.isEmpty(), qPrintable(dialogProblems.join("\n")));
        QCOMPARE(w->ProgrammeGrid()->rowCount(), 1);

        w->onGroupDialog = [&](QDialog& d) {
            dialogProblems << test::FitProblems(d);
            d.reject();
        };
        w->Tool("群组资料")->click();
        QVERIFY2(dialogProblems.isEmpty(), qPrintable(dialogProblems.join("\n")));

        // Editing a condition shows the condition panel with all its boxes.
        QFocusEvent focus(QEvent::FocusIn, Qt::OtherFocusReason);
        QApplication::sendEvent(w->ConditionGrid(), &focus);
        QVERIFY(w->Tool("新增条件")->isEnabled());
        w->Tool("新增条件")->click();
        OLVA_VERIFY_FITS(*w);
        w->Tool("放  弃")->click();
    }
};

QTEST_MAIN(ProgrammesFitTest)
#include "programmes_fit_test.moc"
