// olva-cli report: the analysis report of a stored measurement printed into a PDF file,
// with the print options of the analysis window's print page.

#include <QApplication>
#include <QPageSize>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>

#include "display/printoptions.h"
#include "settings/settingsfile.h"
#include "settings/settingsmodel.h"
#include "command.h"
#include "maindatabase.h"
#include "model/datetime.h"
#include "store/database.h"
#include "store/datafolder.h"
#include "store/schema.h"
#include "records/knowledgebase.h"
#include "report/reportdata.h"
#include "report/tableknowledgetexts.h"
#include "programmes/programmestore.h"
#include "analysis/programmematching.h"
#include "knowledgesource.h"
#include "report/ui/reportprinting.h"

namespace {

constexpr const char* kUsage =
    "report [--data-dir DIR] [--database URI] --mkey N [--summary] [--options TEXT] [--paper a4|letter] --pdf FILE";

struct Arguments {
    std::filesystem::path folder;
    std::int64_t mkey = 0;
    std::optional<std::string> options;
    bool letter = false;
    bool summary = false;
    std::filesystem::path pdf;
};

// Fills `a`; returns an error line, empty when all is well.
std::string Parse(const std::vector<std::string>& all, Arguments& a) {
    a.folder = olva::store::DataDirArgument(all).value_or(olva::store::DefaultDataFolder());
    const std::vector<std::string> args = olva::store::WithoutDataDirArgument(all);
    bool haveKey = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string option = args[i];
        std::optional<std::string> value;
        if (const auto eq = option.find('='); option.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = option.substr(eq + 1);
            option.resize(eq);
        }
        if (option == "--summary" && !value) {
            a.summary = true;
            continue;
        }
        if (option != "--mkey" && option != "--options" && option != "--paper" && option != "--pdf") {
            return "unknown argument '" + option + "'";
        }
        if (!value) {
            if (i + 1 >= args.size()) return "option " + option + " needs a value";
            value = args[++i];
        }
        const std::string& v = *value;
        if (option == "--mkey") {
            std::int64_t key = 0;
            const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), key);
            if (ec != std::errc() || end != v.data() + v.size() || key <= 0) {
                return "--mkey must be a positive whole number, not '" + v + "'";
            }
            a.mkey = key;
            haveKey = true;
        } else if (option == "--options") {
            if (v.size() != static_cast<std::size_t>(olva::kPrintOptionsLength) ||
                v.find_first_not_of("0123456789") != std::string::npos) {
                return "--options must be 42 digits as the print page keeps them";
            }
            a.options = v;
        } else if (option == "--paper") {
            if (v != "a4" && v != "letter") return "--paper must be a4 or letter, not '" + v + "'";
            a.letter = v == "letter";
        } else {
            if (v.empty()) return "--pdf needs a file name";
            a.pdf = v;
        }
    }
    if (!haveKey) return "--mkey is required";
    if (a.pdf.empty()) return "--pdf is required";
    return {};
}

int RunReport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    Arguments a;
    try {
        if (const std::string error = Parse(args, a); !error.empty()) {
            err << "olva-cli report: " << error << " (usage: olva-cli " << kUsage << ")\n";
            return 2;
        }
    } catch (const std::invalid_argument& e) {
        err << "olva-cli report: " << e.what() << "\n";
        return 2;
    }

    const double now = olva::NowDateTime();
    olva::Settings settings = olva::DefaultSettings(olva::TodayIsoDate());
    const std::filesystem::path settingsFile = olva::SettingsFilePath(a.folder);
    if (std::filesystem::exists(settingsFile)) {
        const auto loaded = olva::LoadSettingsFile(settingsFile, olva::TodayIsoDate(), settings);
        if (!loaded.ok) {
            err << "olva-cli report: " << loaded.error << "\n";
            return 1;
        }
    }
    const olva::PrintOptions options =
        olva::ParsePrintOptions(a.options.value_or(settings.analysis.printOptions));

    std::optional<olva::ReportContent> content;
    // The text pages print the data folder's knowledge base when it has one; the summary's
    // explanations come from the shipped one when the folder has none.
    std::unique_ptr<olva::store::Database> knowledgeDb;
    std::unique_ptr<olva::records::KnowledgeBase> knowledge;
    olva::cli::KnowledgeSource shippedKnowledge;
    std::unique_ptr<olva::TableKnowledgeTexts> knowledgeTexts;
    std::vector<std::string> makerProgrammes;
    std::optional<olva::SummaryPrevious> previous;
    try {
        std::unique_ptr<olva::store::Database> main = olva::cli::OpenMainForReading(a.folder);
        if (!main) {
            throw olva::store::DatabaseError("数据库文件不存在: " +
                                             (a.folder / olva::store::kMainFile).string());
        }
        olva::store::Database& db = *main;
        const olva::MeridianModel meridians = olva::MeridianModelFrom(settings);
        content = olva::StoredMeasurementReport(db, a.mkey, meridians, now);
        if (content) content->programmes = olva::MatchingProgrammes(db, *content);
        const std::filesystem::path knowledgeFile = a.folder / olva::store::kKnowledgeFile;
        if (content && std::filesystem::exists(knowledgeFile)) {
            knowledgeDb = std::make_unique<olva::store::Database>(
                knowledgeFile, olva::store::OpenMode::kReadOnly);
            knowledge = std::make_unique<olva::records::KnowledgeBase>(*knowledgeDb);
            knowledgeTexts = std::make_unique<olva::TableKnowledgeTexts>(*knowledge);
            content->knowledge = knowledgeTexts.get();
        } else if (content && a.summary) {
            shippedKnowledge = olva::cli::OpenKnowledge(a.folder);
            knowledgeTexts = std::make_unique<olva::TableKnowledgeTexts>(*shippedKnowledge.table);
            content->knowledge = knowledgeTexts.get();
        }
        if (content && a.summary) {
            const olva::SubjectData subject{content->subject.number, content->subject.name,
                                            content->subject.male, content->subject.birth,
                                            content->subject.telephone};
            previous = olva::PreviousMeasurement(db, content->record, subject,
                                                 meridians.Coefficients());
            // The maker's programmes of the data folder, else the shipped ones; none when
            // neither is there.
            std::filesystem::path makerFile = a.folder / olva::store::kMakerFile;
            if (!std::filesystem::exists(makerFile)) {
                makerFile = olva::store::ShippedDataFolder() / olva::store::kMakerFile;
            }
            if (std::filesystem::exists(makerFile)) {
                olva::store::Database maker(makerFile, olva::store::OpenMode::kReadOnly);
                for (const olva::TherapyProgramme& p : olva::MatchProgrammes(
                         olva::programmes::LoadProgrammes(maker), content->indices, subject, now)) {
                    makerProgrammes.push_back(p.ProName);
                }
            }
        }
    } catch (const std::exception& e) {
        err << "olva-cli report: " << e.what() << "\n";
        return 1;
    }
    if (!content) {
        err << "olva-cli report: no measurement with MKEY " << a.mkey << "\n";
        return 2;
    }
    olva::SetOrganisation(*content, settings.user.reportHeader);

    // The report is painted by the toolkit without a screen; its own notices (a missing
    // runtime folder) are no concern of the command's output.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    int argc = 1;
    char name[] = "olva-cli";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    olva::NoPrintJobView view;
    const QPageSize paper(a.letter ? QPageSize::Letter : QPageSize::A4);
    const olva::ReportPrintResult result =
        a.summary ? olva::WriteSummaryPdf(a.pdf,
                                          olva::MakePatientSummary(*content,
                                                                   std::move(makerProgrammes),
                                                                   previous),
                                          options.colour, paper, QPageLayout::Portrait, view)
                  : olva::WriteReportPdf(a.pdf, *content, options, paper, QPageLayout::Portrait,
                                         view);
    if (!result.printed) {
        err << "olva-cli report: " << result.error << "\n";
        return 1;
    }
    out << result.pages << " pages\n";
    return 0;
}

const olva::cli::CommandRegistration kReport("report", kUsage, RunReport);

}  // namespace
