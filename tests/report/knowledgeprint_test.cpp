// The knowledge texts as the report prints them: where the report prints the first line
// of a text alone (in red, and in the compact form nothing more), that line is a whole
// lead sentence that the report's own line breaking keeps on one printed line.

#include <QApplication>
#include <QPrinter>
#include <QtTest>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "tools/knowledgecontent.h"
#include "report/reportjob.h"
#include "report/ui/qttextmeasure.h"

namespace olva {
namespace {

std::filesystem::path KnowledgeFolder() {
    const char* dir = std::getenv("OLVA_SOURCE_DIR");
    return std::filesystem::path(dir ? dir : OLVA_SOURCE_DIR_FALLBACK) / "content" / "knowledge";
}

// The fields whose first line the report prints alone: the second block of an assessment
// entry (rows 13 ... 17), the second block of a meridian or diet entry and the first line
// of a prescription entry (rows 1 ... 12).
const std::vector<std::string>& LeadFields(int mkey) {
    static const std::vector<std::string> meridian = {"DtMH1", "DtML1", "DtMH3",
                                                      "DtML3", "DtMH4", "DtML4"};
    static const std::vector<std::string> assessment = {"DtMA2", "DtMH1", "DtML1"};
    return mkey <= 12 ? meridian : assessment;
}

}  // namespace

class KnowledgePrintTest : public QObject {
    Q_OBJECT
private slots:
    void LeadSentencesFitOnePrintedLine() {
        const std::vector<KnowledgeRow> rows = tools::ReadKnowledgeFolder(KnowledgeFolder());
        QVERIFY(rows.size() >= 17);
        // The PDF of olva-cli report (A4 and letter at 600 dpi, full page) and a printer
        // that cannot print the outer half inch on either side; the normal (larger) report
        // font.
        for (const auto& [paper, margin] : {std::pair{QPageSize::A4, 0}, {QPageSize::Letter, 0},
                                            {QPageSize::A4, 300}}) {
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setResolution(600);
            printer.setPageLayout(QPageLayout(QPageSize(paper), QPageLayout::Portrait,
                                              QMarginsF(0, 0, 0, 0)));
            printer.setFullPage(true);
            QtTextMeasure measure(printer);
            const ReportPage page{printer.width() - 2 * margin, printer.height(),
                                  printer.logicalDpiX()};
            const int width = TextBoxWidth(kTextBoxPixels, page);
            const Font font = TextPageFont(10);
            for (const KnowledgeRow& row : rows) {
                for (const std::string& field : LeadFields(row.MKEY)) {
                    const auto it = row.texts.find(field);
                    QVERIFY2(it != row.texts.end(), field.c_str());
                    const std::string& text = it->second;
                    const std::string where = std::to_string(row.MKEY) + " " + field;
                    const auto end = text.find('\n');
                    QVERIFY2(end != std::string::npos,
                             (where + ": the lead sentence is followed by a line break").c_str());
                    const std::string lead = text.substr(0, end);
                    QVERIFY2(lead.ends_with("。"), (where + ": " + lead).c_str());
                    const auto lines = measure.BreakLines(font, lead, width);
                    QVERIFY2(lines.size() == 1,
                             (where + " does not fit one line: " + lead).c_str());
                }
            }
        }
    }
};

}  // namespace olva

QTEST_MAIN(olva::KnowledgePrintTest)
#include "knowledgeprint_test.moc"
