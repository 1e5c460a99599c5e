// Not a test: writes the abort window as a picture and the sample report as PDFs (colour,
// monochrome, compact on Letter) into a folder, for looking at.

#include <QApplication>
#include <QPixmap>
#include <cstdio>
#include <string>

#include "analysis/analyse.h"
#include "report/reportdata.h"
#include "report/ui/printabortwindow.h"
#include "report/ui/reportprinting.h"

namespace {

using namespace olva;

class SampleTexts : public KnowledgeTexts {
public:
    std::string Text(int key, std::string_view field) override {
        std::string text = std::string(field) + " " + std::to_string(key) + "：";
        for (int i = 0; i < 6; ++i) text += "本经气血偏盛时，可能出现相应的不适，宜调整作息。";
        return text;
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const std::string folder = argc > 1 ? argv[1] : ".";

    QtPrintJobView view(nullptr);
    view.ShowAbortWindow();
    view.Window()->adjustSize();
    view.Window()->grab().save(QString::fromStdString(folder + "/abortwindow.png"));
    view.HideAbortWindow();

    SampleTexts texts;
    ReportContent c;
    c.record.ME = {48, 95, 40, 52, 45, 20, 47, 60, 42, 50, 12, 44,
                   55, 100, 38, 43, 30, 49, 53, 70, 41, 46, 28, 70};
    c.record.MeDate = 46000.4375;
    c.subject = {"A001", "王小明", true, 29500, "台北市中山区民生东路", "02-2712-3456"};
    c.indices = Analyse(c.record, SubjectData{"A001", "王小明", true, 29500, ""},
                        BuiltInCoefficients());
    c.today = 46005.5;
    c.reportTitle = "Olva 经络能量分析报表";
    c.organisationLine1 = "Olva 经络健康管理中心";
    c.organisationLine2 = "地址: (请设定)    电话: (请设定)";
    c.treatmentRecord = "主诉：失眠多梦，腰膝酸软。\n处置：建议调整作息，下次复测。";
    c.programmes = {{"肝郁气滞", "肝经两侧偏高，情志不舒时常见。"}};
    c.knowledge = &texts;
    FillReportLists(c);

    const std::string boxes(29, '1');
    struct Kind {
        const char* name;
        std::string options;
        QPageSize paper;
    } kinds[] = {
        {"colour", "1" + boxes + "10000020" + "1111", QPageSize(QPageSize::A4)},
        {"monochrome", "1" + boxes + "00000020" + "1111", QPageSize(QPageSize::A4)},
        {"compact", "0" + boxes + "10000020" + "1111", QPageSize(QPageSize::Letter)},
    };
    NoPrintJobView silent;
    for (const Kind& k : kinds) {
        const std::string file = folder + "/report-" + k.name + ".pdf";
        const ReportPrintResult r = WriteReportPdf(file, c, ParsePrintOptions(k.options), k.paper,
                                                   QPageLayout::Portrait, silent);
        std::printf("%s %d pages\n", file.c_str(), r.pages);
    }
    return 0;
}
