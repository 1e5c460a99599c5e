// Pictures of the analysis window for looking at (not a test): analysis_ui_shots <folder>
// writes the first page for a measurement with warnings on both sides, the charts page,
// the meridian analysis page and the print page.

#include <QApplication>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <cstdio>

#include "analysis/ui/analysiswindow.h"
#include "analysis/ui/chartspage.h"
#include "analysiswindowfixture.h"

using namespace olva;

namespace {

// Warnings on the left and on the right side: LU and LR high on the left, KI and ST low
// on the right, HT high on both sides, BL low on both sides.
MeasurementRecord WarningsOnBothSides(double date) {
    MeasurementRecord r;
    r.MeDate = date;
    const double values[kPointCount] = {
        78.2, 55.4, 80.6, 50.1, 47.3, 52.8,  // left hand: LU PC HT SI TE LI
        44.0, 51.2, 79.5, 49.8, 45.1, 50.3,  // right hand
        52.6, 76.9, 46.2, 21.4, 53.0, 48.7,  // left foot: SP LR KI BL GB ST
        50.9, 47.5, 19.8, 22.6, 49.2, 20.4,  // right foot
    };
    for (int p = 0; p < kPointCount; ++p) {
        r.ME[p] = values[p];
        r.Quality[p] = 52 + (p * 7) % 47;
    }
    r.MeVota = true;
    r.MEMO1 = "主诉: 失眠, 肩颈酸痛。\n处置: 针刺神门、内关。";
    return r;
}

void Save(QWidget& window, const QString& path) {
    window.grab().save(path);
    std::printf("%s\n", path.toLocal8Bit().constData());
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString(".");

    test::AnalysisWindowFixture f;
    f.meridians = MeridianModel();  // the built-in coefficients
    const std::int64_t subject =
        f.data.AddSubject("C0215", "陈美华", false, EncodeDate(1968, 9, 12));
    MeasurementRecord unfinished = test::EvenRecord(EncodeDateTime({2026, 5, 30, 16, 2, 11}), 41);
    unfinished.ME[20] = 0;
    f.data.Store(subject, test::EvenRecord(EncodeDateTime({2025, 11, 3, 10, 12, 40}), 44));
    f.data.Store(subject, test::MixedStatesRecord(EncodeDateTime({2026, 2, 14, 15, 30, 5})));
    const std::int64_t shown =
        f.data.Store(subject, WarningsOnBothSides(EncodeDateTime({2026, 5, 28, 9, 41, 27})));
    f.data.Store(subject, unfinished);
    f.MakeCurrent(subject, shown);

    {
        AnalysisContext& context = f.Context();
        context.openHistory = [](const std::string&) { return std::optional<std::int64_t>(); };
        AnalysisWindow w(context);
        w.show();
        Save(w, folder + "/page1.png");
        w.Tabs()->setCurrentIndex(1);
        w.Charts()->GroupButton(2)->click();
        Save(w, folder + "/page2.png");
        w.Charts()->LoadRecordsButton()->click();
        Save(w, folder + "/page2-records.png");
        w.Charts()->GroupButton(5)->click();
        Save(w, folder + "/page2-fiveelement.png");
        w.Tabs()->setCurrentIndex(2);
        Save(w, folder + "/page3.png");
        w.Tabs()->setCurrentIndex(6);
        Save(w, folder + "/page7.png");
        w.Tabs()->setCurrentIndex(7);
        Save(w, folder + "/page8.png");
        w.reject();
    }
    return 0;
}
