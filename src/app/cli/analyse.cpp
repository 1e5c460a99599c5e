// olva-cli analyse: the energy analysis of one measurement given on the command line,
// printed as one JSON object whose keys are the EnergyIndices member names.

#include "analysis/analyse.h"

#include <charconv>
#include <cstdio>
#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "analysis/assessmenttexts.h"
#include "analysis/knowledge.h"
#include "analysis/programmematching.h"
#include "command.h"
#include "maindatabase.h"
#include "knowledgesource.h"
#include "model/datetime.h"
#include "model/meridianmodel.h"
#include "programmes/programmestore.h"
#include "store/datafolder.h"
#include "store/errortext.h"
#include "store/schema.h"

namespace {

using olva::EnergyIndices;

constexpr const char* kUsage =
    "analyse [--sex male|female] [--date YYYY-MM-DDTHH:MM:SS] [--birth YYYY-MM-DD] "
    "[--quality Q1,...,Q24] [--coefficient-mode 0|1] [--programmes] [--knowledge] [--data-dir DIR] [--database URI] "
    "V1 ... V24";

// The instrument reads at most 200 µA; far above that a value is a typing error, and near
// the largest double the analysis would overflow.
constexpr double kMaxValueMicroAmps = 1000.0;

// A whole text that is a finite decimal number (no "inf", "nan" or hex).
std::optional<double> ParseNumber(std::string_view text) {
    if (text.empty()) return std::nullopt;
    std::string_view digits = text;
    if (digits.front() == '+') digits.remove_prefix(1);
    double value = 0;
    const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value,
                                           std::chars_format::general);
    if (ec != std::errc() || ptr != digits.data() + digits.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

struct Input {
    olva::MeasurementRecord record;
    olva::SubjectData subject;
    int coefficientMode = 0;
    bool programmes = false;
    // With the knowledge base of the data folder, the entries carry their panels' lines.
    bool knowledge = false;
    std::optional<std::filesystem::path> dataDir;
};

// Fills `input` from the arguments; returns an error line, empty when all is well.
std::string ParseArguments(const std::vector<std::string>& args, Input& input) {
    std::vector<std::string> values;
    bool haveDate = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        std::string option;
        std::optional<std::string> optionValue;
        if (arg.size() > 2 && arg.compare(0, 2, "--") == 0) {
            const auto eq = arg.find('=');
            option = arg.substr(0, eq);
            if (eq != std::string::npos) optionValue = arg.substr(eq + 1);
        }
        if (option.empty()) {
            values.push_back(arg);
            continue;
        }
        if (option == "--programmes") {
            if (optionValue) return "--programmes takes no value";
            input.programmes = true;
            continue;
        }
        if (option == "--knowledge") {
            if (optionValue) return "--knowledge takes no value";
            input.knowledge = true;
            continue;
        }
        if (option != "--data-dir" && option != "--sex" && option != "--date" && option != "--birth" &&
            option != "--quality" && option != "--coefficient-mode") {
            return "unknown option '" + option + "'";
        }
        if (!optionValue) {
            if (i + 1 >= args.size()) return "option " + option + " needs a value";
            optionValue = args[++i];
        }
        const std::string& v = *optionValue;
        if (option == "--data-dir") {
            if (v.empty()) return "--data-dir needs a folder";
            input.dataDir = v;
        } else if (option == "--sex") {
            if (v != "male" && v != "female")
                return "--sex must be male or female, not '" + v + "'";
            input.subject.Sex = v == "male";
        } else if (option == "--date") {
            const auto when = olva::ParseIsoDateTime(v);
            if (v.size() != 19 || !when) {
                return "bad --date '" + v + "' (expected a real YYYY-MM-DDTHH:MM:SS)";
            }
            input.record.MeDate = olva::EncodeDateTime(*when);
            haveDate = true;
        } else if (option == "--birth") {
            const auto when = olva::ParseIsoDateTime(v);
            if (v.size() != 10 || !when)
                return "bad --birth '" + v + "' (expected a real YYYY-MM-DD)";
            input.subject.DBirth = olva::EncodeDateTime(*when);
        } else if (option == "--quality") {
            std::vector<std::string_view> pieces;
            std::string_view rest = v;
            while (true) {
                const auto comma = rest.find(',');
                pieces.push_back(rest.substr(0, comma));
                if (comma == std::string_view::npos) break;
                rest.remove_prefix(comma + 1);
            }
            if (pieces.size() != olva::kPointCount) {
                return "--quality needs 24 comma-separated scores, got " +
                       std::to_string(pieces.size());
            }
            for (std::size_t p = 0; p < pieces.size(); ++p) {
                // A stored score is 100 - sd and may be below 0: any finite number.
                const auto score = ParseNumber(pieces[p]);
                if (!score) {
                    return "quality score " + std::to_string(p + 1) + " '" +
                           std::string(pieces[p]) + "' is not a finite number";
                }
                input.record.Quality[p] = *score;
            }
        } else {
            if (v != "0" && v != "1") return "--coefficient-mode must be 0 or 1, not '" + v + "'";
            input.coefficientMode = v == "1" ? 1 : 0;
        }
    }
    if (values.size() != olva::kPointCount) {
        return "expected 24 values, got " + std::to_string(values.size());
    }
    for (std::size_t p = 0; p < values.size(); ++p) {
        const auto value = ParseNumber(values[p]);
        if (!value || !(*value > 0) || *value > kMaxValueMicroAmps) {
            return "value " + std::to_string(p + 1) + " '" + values[p] +
                   "' is not a number above 0 and at most 1000";
        }
        input.record.ME[p] = *value;
    }
    if (!haveDate) input.record.MeDate = olva::NowDateTime();
    if (input.dataDir && !input.programmes && !input.knowledge) {
        return "--data-dir goes with --programmes or --knowledge";
    }
    return {};
}

struct ProgrammeLists {
    std::vector<olva::TherapyProgramme> user;
    std::vector<olva::TherapyProgramme> maker;
};

using Json = nlohmann::ordered_json;

// Each entry as {"text", "key"}; with the knowledge base, the lines its panels receive.
Json AnalysisEntries(const EnergyIndices& e, olva::KnowledgeTable* knowledge) {
    Json list = Json::array();
    for (const olva::ListEntry& entry : olva::AnalysisList(e)) {
        Json item{{"text", entry.text}, {"key", entry.key}};
        if (knowledge) {
            const olva::AnalysisPanels panels = olva::AnalysisTexts(*knowledge, entry, e);
            item["main"] = panels.main;
            item["second"] = panels.second;
        }
        list.push_back(std::move(item));
    }
    return list;
}

template <typename Lines>
Json MeridianEntries(const std::vector<olva::ListEntry>& entries, olva::KnowledgeTable* knowledge,
                     Lines lines) {
    Json list = Json::array();
    for (const olva::ListEntry& entry : entries) {
        Json item{{"text", entry.text}, {"key", entry.key}};
        if (knowledge) item["lines"] = lines(*knowledge, entry.key);
        list.push_back(std::move(item));
    }
    return list;
}

Json ToJson(const EnergyIndices& e, olva::KnowledgeTable* knowledge,
            const ProgrammeLists* programmes) {
    Json j;
    j["Average"] = e.Average;
    j["QualityAverage"] = e.QualityAverage;
    j["LowEnergy"] = e.LowEnergy;
    j["Compensated"] = e.Compensated;
    j["Deviation"] = e.Deviation;
    j["BandScale"] = e.BandScale;
    j["HighWarning"] = e.HighWarning;
    j["HighAttention"] = e.HighAttention;
    j["LowAttention"] = e.LowAttention;
    j["LowWarning"] = e.LowWarning;
    j["DiffAttention"] = e.DiffAttention;
    j["DiffWarning"] = e.DiffWarning;
    j["GroupMean"] = e.GroupMean;
    j["YinMean"] = e.YinMean;
    j["YangMean"] = e.YangMean;
    j["UpperMean"] = e.UpperMean;
    j["LowerMean"] = e.LowerMean;
    j["LeftMean"] = e.LeftMean;
    j["RightMean"] = e.RightMean;
    j["GroupMin"] = e.GroupMin;
    j["GroupMax"] = e.GroupMax;
    j["UpperLowerRatio"] = e.UpperLowerRatio;
    j["LeftRightRatio"] = e.LeftRightRatio;
    j["YinYangRatio"] = e.YinYangRatio;
    j["AutonomicRatio"] = e.AutonomicRatio;
    j["EnergyLevel"] = e.EnergyLevel;
    j["UpperLowerLevel"] = e.UpperLowerLevel;
    j["LeftRightLevel"] = e.LeftRightLevel;
    j["YinYangLevel"] = e.YinYangLevel;
    j["AutonomicLevel"] = e.AutonomicLevel;
    j["PointState"] = e.PointState;
    j["MeridianMeanState"] = e.MeridianMeanState;
    j["SideState"] = e.SideState;
    j["PairMean"] = e.PairMean;
    j["PairState"] = e.PairState;
    j["PairBalanceState"] = e.PairBalanceState;
    j["ElementMean"] = e.ElementMean;
    j["ElementState"] = e.ElementState;
    j["AgeReference"] = e.AgeReference;
    j["Eci"] = e.Eci;
    j["PointBalance"] = e.PointBalance;
    j["MeridianBalance"] = e.MeridianBalance;
    j["EnergyText"] = e.EnergyText;
    j["UpperLowerText"] = e.UpperLowerText;
    j["LeftRightText"] = e.LeftRightText;
    j["YinYangText"] = e.YinYangText;
    j["AutonomicText"] = e.AutonomicText;
    j["AnalysisList"] = AnalysisEntries(e, knowledge);
    j["FoodList"] = MeridianEntries(olva::FoodList(e), knowledge,
                                    [&e](olva::KnowledgeTable& k, int m) {
                                        return olva::FoodTexts(k, m, e);
                                    });
    j["PrescriptionList"] = MeridianEntries(olva::PrescriptionList(e), knowledge,
                                            [&e](olva::KnowledgeTable& k, int m) {
                                                return olva::PrescriptionTexts(k, m, e);
                                            });
    if (programmes) {
        Json user = Json::array();
        for (const olva::TherapyProgramme& p : programmes->user) {
            user.push_back({{"MKEY", p.MKEY}, {"ProName", p.ProName}});
        }
        j["UserProgrammes"] = std::move(user);
        Json maker = Json::array();
        for (const olva::TherapyProgramme& p : programmes->maker) maker.push_back(p.ProName);
        j["MakerProgrammes"] = std::move(maker);
    }
    return j;
}

// The user's programmes of the main database and the maker's programmes that match, as
// the analysis window lists them. A missing main database has no programmes; the maker's
// file is taken from the shipped files when the data folder lacks it.
ProgrammeLists MatchProgrammesOfDataFolder(const std::filesystem::path& folder,
                                           const EnergyIndices& indices,
                                           const olva::SubjectData& subject) {
    namespace fs = std::filesystem;
    using olva::store::Database;
    const double now = olva::NowDateTime();
    ProgrammeLists lists;
    if (const std::unique_ptr<Database> db = olva::cli::OpenMainForReading(folder)) {
        lists.user = olva::MatchProgrammes(olva::programmes::LoadProgrammes(*db), indices, subject,
                                           now, olva::kUserProgrammeLimit);
    }
    fs::path maker = folder / olva::store::kMakerFile;
    if (!fs::exists(maker)) maker = olva::store::ShippedDataFolder() / olva::store::kMakerFile;
    if (!fs::exists(maker)) throw std::runtime_error("no " + std::string(olva::store::kMakerFile));
    Database db(maker, olva::store::OpenMode::kReadOnly);
    lists.maker = olva::MatchProgrammes(olva::programmes::LoadProgrammes(db), indices, subject, now);
    return lists;
}

int RunAnalyse(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    Input input;
    const std::string error = ParseArguments(args, input);
    if (!error.empty()) {
        err << "olva-cli analyse: " << error << "\n";
        return 2;
    }
    const olva::CoefficientTable coefficients =
        olva::MakeCoefficientTable(input.coefficientMode, olva::CoefficientTable{});
    const EnergyIndices indices = olva::Analyse(input.record, input.subject, coefficients);
    ProgrammeLists programmes;
    if (input.programmes) {
        try {
            programmes = MatchProgrammesOfDataFolder(
                input.dataDir.value_or(olva::store::DefaultDataFolder()), indices, input.subject);
        } catch (const std::exception& e) {
            err << "olva-cli analyse: " << olva::cli::OneLine(olva::store::ShownErrorText(e)) << "\n";
            return 1;
        }
    }
    try {
        std::optional<olva::cli::KnowledgeSource> knowledge;
        if (input.knowledge) {
            knowledge = olva::cli::OpenKnowledge(
                input.dataDir.value_or(olva::store::DefaultDataFolder()));
        }
        // Written whole at the end so a failure can never leave half an object on stdout.
        out << olva::cli::JsonText(ToJson(indices, knowledge ? knowledge->table.get() : nullptr,
                                          input.programmes ? &programmes : nullptr));
    } catch (const olva::store::DatabaseError& e) {
        err << "olva-cli analyse: " << olva::cli::OneLine(olva::store::ShownErrorText(e)) << "\n";
        return 1;
    }
    return 0;
}

const olva::cli::CommandRegistration kAnalyse("analyse", kUsage, RunAnalyse);

}  // namespace
