// Pictures for looking at (not a test): programme_ui_shots <folder> writes pages 3 to 6 of
// the analysis window over the shipped knowledge base and maker's programmes, each for the
// example measurement of a programme that tests the energy value (M30), the age and sex
// (M37) and one row per limb meridian (M38), with that programme chosen in "多经络分析".

#include <QApplication>
#include <QListWidget>
#include <QTabWidget>
#include <cstdio>

#include "analysis/ui/analysiswindow.h"
#include "analysiswindowfixture.h"
#include "tools/programmecontent.h"

using namespace olva;

namespace {

void Save(QWidget& window, const QString& path) {
    window.grab().save(path);
    std::printf("%s\n", path.toLocal8Bit().constData());
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString(".");
    const std::filesystem::path share(OLVA_CHART_PICTURE_FOLDER);
    const auto contents =
        tools::ReadProgrammeFolder(std::filesystem::path(OLVA_SOURCE_DIR) / "content/programmes");

    for (const tools::ProgrammeContent& c : contents) {
        const std::string& number = c.programme.ProNo;
        if (number != "M30" && number != "M37" && number != "M38") continue;
        if (!c.example) continue;
        test::AnalysisWindowFixture f;
        f.meridians = MeridianModel();  // the built-in coefficients
        const double birth = c.example->age > 0 ? EncodeDate(2026 - c.example->age, 3, 1) : 0;
        const std::int64_t subject =
            f.data.AddSubject("P" + number, "示例受测者", c.example->male, birth);
        MeasurementRecord r;
        r.MeDate = EncodeDateTime({2026, 5, 28, 9, 41, 27});
        for (int p = 0; p < kPointCount; ++p) {
            r.ME[p] = c.example->values[p];
            r.Quality[p] = 90;
        }
        f.MakeCurrent(subject, f.data.Store(subject, r));
        f.knowledge = std::make_unique<store::Database>(share / "olvaCn.mdb",
                                                          store::OpenMode::kReadOnly);
        store::Database maker(share / "olvaMCn.mdb", store::OpenMode::kReadOnly);
        AnalysisContext& context = f.Context();
        context.maker = &maker;
        AnalysisWindow w(context);
        w.show();
        w.Tabs()->setCurrentIndex(2);
        QListWidget* list = w.MakerProgrammeList();
        const QList<QListWidgetItem*> found =
            list->findItems(QString::fromStdString(c.programme.ProName), Qt::MatchExactly);
        if (found.isEmpty()) {
            std::printf("%s is not listed\n", number.c_str());
            continue;
        }
        list->setCurrentItem(found.first());
        for (int page : {2, 3, 4, 5}) {
            w.Tabs()->setCurrentIndex(page);
            Save(w, folder + QString("/%1-page%2.png")
                                 .arg(QString::fromStdString(number))
                                 .arg(page + 1));
        }
    }
    return 0;
}
