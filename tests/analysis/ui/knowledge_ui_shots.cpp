// Pictures for looking at (not a test): knowledge_ui_shots <folder> writes pages 3 to 5 of
// the analysis window over the shipped knowledge base, for a meridian high on both sides
// (HT) and one low on both sides (BL), and every page of the explanation browser for LU
// and ST.

#include <QApplication>
#include <QListWidget>
#include <QTabWidget>
#include <cstdio>

#include "analysis/ui/analysiswindow.h"
#include "analysis/ui/explanationwindow.h"
#include "analysis/ui/meridianlistpage.h"
#include "analysiswindowfixture.h"

using namespace olva;

namespace {

// HT high on both sides, BL low on both sides, LU and LR high on the left only.
MeasurementRecord HighAndLowBothSides(double date) {
    MeasurementRecord r;
    r.MeDate = date;
    const double values[kPointCount] = {
        78.2, 55.4, 80.6, 50.1, 47.3, 52.8,  // left hand: LU PC HT SI TE LI
        44.0, 51.2, 79.5, 49.8, 45.1, 50.3,  // right hand
        52.6, 76.9, 46.2, 21.4, 53.0, 48.7,  // left foot: SP LR KI BL GB ST
        50.9, 47.5, 49.8, 22.6, 49.2, 50.4,  // right foot
    };
    for (int p = 0; p < kPointCount; ++p) {
        r.ME[p] = values[p];
        r.Quality[p] = 90;
    }
    return r;
}

void Save(QWidget& window, const QString& path) {
    window.grab().save(path);
    std::printf("%s\n", path.toLocal8Bit().constData());
}

int Row(const QListWidget* list, const QString& text) {
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->text() == text) return i;
    }
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString(".");

    test::AnalysisWindowFixture f;
    f.meridians = MeridianModel();
    const std::int64_t subject =
        f.data.AddSubject("C0215", "陈美华", false, EncodeDate(1968, 9, 12));
    const std::int64_t shown =
        f.data.Store(subject, HighAndLowBothSides(EncodeDateTime({2026, 5, 28, 9, 41, 27})));
    f.MakeCurrent(subject, shown);
    f.knowledge = std::make_unique<store::Database>(
        std::filesystem::path(OLVA_CHART_PICTURE_FOLDER) / "olvaCn.mdb",
        store::OpenMode::kReadOnly);
    {
        AnalysisWindow w(f.Context());
        w.show();
        struct Case {
            const char* name;
            const char* heading;
        };
        for (const Case& c :
             {Case{"high-HT", "【心经异常辨证】"}, Case{"low-BL", "【膀胱经异常辨证】"}}) {
            MeridianListPage* analysis = w.MeridianAnalysisPage();
            analysis->List()->setCurrentRow(Row(analysis->List(), c.heading));
            for (int page : {2, 3, 4}) {
                w.Tabs()->setCurrentIndex(page);
                Save(w, folder + QString("/analysis-page%1-%2.png").arg(page + 1).arg(c.name));
            }
        }
        w.Tabs()->setCurrentIndex(2);
        w.MeridianAnalysisPage()->List()->setCurrentRow(0);
        Save(w, folder + "/analysis-page3-energy.png");
    }
    {
        ExplanationContext context{*f.knowledge, f.messages, {}};
        records::KnowledgeBase table(*f.knowledge);
        ExplanationWindow w(context, table);
        w.show();
        for (int m : {1, 12}) {
            w.Meridians()->setCurrentRow(m - 1);
            for (int page = 0; page < kExplanationPageCount; ++page) {
                w.Pages()->setCurrentIndex(page);
                Save(w, folder + QString("/explanation-%1-page%2.png").arg(m).arg(page + 1));
            }
        }
    }
    return 0;
}
