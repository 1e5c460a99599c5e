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
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/assessmenttexts.h"
#include "analysis/programmematching.h"
#include "command.h"
#include "model/datetime.h"
#include "model/meridianmodel.h"
#include "programmes/programmestore.h"
#include "records/datafolder.h"
#include "records/schema.h"

namespace {

using olva::EnergyIndices;

constexpr const char* kUsage =
    "analyse [--sex male|female] [--date YYYY-MM-DDTHH:MM:SS] [--birth YYYY-MM-DD] "
    "[--quality Q1,...,Q24] [--coefficient-mode 0|1] [--programmes [--data-dir DIR]] V1 ... V24";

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
                const auto score = ParseNumber(pieces[p]);
                if (!score || *score < 0 || *score > 100) {
                    return "quality score " + std::to_string(p + 1) + " '" +
                           std::string(pieces[p]) + "' is not a number from 0 to 100";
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
        if (!value || !(*value > 0)) {
            return "value " + std::to_string(p + 1) + " '" + values[p] +
                   "' is not a number above 0";
        }
        input.record.ME[p] = *value;
    }
    if (!haveDate) input.record.MeDate = olva::NowDateTime();
    if (input.dataDir && !input.programmes) return "--data-dir goes with --programmes";
    return {};
}

// Minimal JSON writer for the one object this command prints.
class JsonObject {
public:
    explicit JsonObject(std::ostream& out) : out_(out) { out_ << '{'; }
    void Close() { out_ << "\n}\n"; }

    void Number(std::string_view key, double v) {
        Key(key);
        WriteNumber(v);
    }
    void Integer(std::string_view key, int v) {
        Key(key);
        out_ << v;
    }
    void Flag(std::string_view key, bool v) {
        Key(key);
        out_ << (v ? "true" : "false");
    }
    void Text(std::string_view key, std::string_view v) {
        Key(key);
        WriteString(v);
    }
    template <typename Array>
    void Array1(std::string_view key, const Array& values) {
        Key(key);
        WriteArray(values);
    }
    template <typename Table>
    void Array2(std::string_view key, const Table& rows) {
        Key(key);
        out_ << '[';
        for (std::size_t r = 0; r < rows.size(); ++r) {
            if (r) out_ << ',';
            WriteArray(rows[r]);
        }
        out_ << ']';
    }
    void List(std::string_view key, const std::vector<olva::ListEntry>& entries) {
        Key(key);
        out_ << '[';
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (i) out_ << ',';
            out_ << "{\"text\":";
            WriteString(entries[i].text);
            out_ << ",\"key\":" << entries[i].key << '}';
        }
        out_ << ']';
    }

    void UserProgrammes(std::string_view key, const std::vector<olva::TherapyProgramme>& list) {
        Key(key);
        out_ << '[';
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (i) out_ << ',';
            out_ << "{\"MKEY\":" << list[i].MKEY << ",\"ProName\":";
            WriteString(list[i].ProName);
            out_ << '}';
        }
        out_ << ']';
    }
    void Names(std::string_view key, const std::vector<olva::TherapyProgramme>& list) {
        Key(key);
        out_ << '[';
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (i) out_ << ',';
            WriteString(list[i].ProName);
        }
        out_ << ']';
    }

private:
    void Key(std::string_view key) {
        if (!first_) out_ << ',';
        first_ = false;
        out_ << "\n  ";
        WriteString(key);
        out_ << ": ";
    }
    void WriteNumber(double v) {
        // Shortest text that reads back to the same double; never inf or NaN here.
        char buf[64];
        const auto res = std::to_chars(buf, buf + sizeof buf, std::isfinite(v) ? v : 0.0);
        out_.write(buf, res.ptr - buf);
    }
    void WriteNumber(int v) { out_ << v; }
    template <typename Array>
    void WriteArray(const Array& values) {
        out_ << '[';
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (i) out_ << ',';
            WriteNumber(values[i]);
        }
        out_ << ']';
    }
    void WriteString(std::string_view s) {
        out_ << '"';
        for (char c : s) {
            const auto u = static_cast<unsigned char>(c);
            if (c == '"' || c == '\\') {
                out_ << '\\' << c;
            } else if (u < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", u);
                out_ << buf;
            } else {
                out_ << c;  // UTF-8 passes through
            }
        }
        out_ << '"';
    }

    std::ostream& out_;
    bool first_ = true;
};

struct ProgrammeLists {
    std::vector<olva::TherapyProgramme> user;
    std::vector<olva::TherapyProgramme> maker;
};

void WriteJson(std::ostream& out, const EnergyIndices& e, const ProgrammeLists* programmes) {
    JsonObject j(out);
    j.Number("Average", e.Average);
    j.Number("QualityAverage", e.QualityAverage);
    j.Flag("LowEnergy", e.LowEnergy);
    j.Array1("Compensated", e.Compensated);
    j.Array1("Deviation", e.Deviation);
    j.Number("BandScale", e.BandScale);
    j.Number("HighWarning", e.HighWarning);
    j.Number("HighAttention", e.HighAttention);
    j.Number("LowAttention", e.LowAttention);
    j.Number("LowWarning", e.LowWarning);
    j.Number("DiffAttention", e.DiffAttention);
    j.Number("DiffWarning", e.DiffWarning);
    j.Array1("GroupMean", e.GroupMean);
    j.Number("YinMean", e.YinMean);
    j.Number("YangMean", e.YangMean);
    j.Number("UpperMean", e.UpperMean);
    j.Number("LowerMean", e.LowerMean);
    j.Number("LeftMean", e.LeftMean);
    j.Number("RightMean", e.RightMean);
    j.Number("GroupMin", e.GroupMin);
    j.Number("GroupMax", e.GroupMax);
    j.Number("UpperLowerRatio", e.UpperLowerRatio);
    j.Number("LeftRightRatio", e.LeftRightRatio);
    j.Number("YinYangRatio", e.YinYangRatio);
    j.Number("AutonomicRatio", e.AutonomicRatio);
    j.Integer("EnergyLevel", e.EnergyLevel);
    j.Integer("UpperLowerLevel", e.UpperLowerLevel);
    j.Integer("LeftRightLevel", e.LeftRightLevel);
    j.Integer("YinYangLevel", e.YinYangLevel);
    j.Integer("AutonomicLevel", e.AutonomicLevel);
    j.Array1("PointState", e.PointState);
    j.Array1("MeridianMeanState", e.MeridianMeanState);
    j.Array1("SideState", e.SideState);
    j.Array1("PairMean", e.PairMean);
    j.Array1("PairState", e.PairState);
    j.Array1("PairBalanceState", e.PairBalanceState);
    j.Array2("ElementMean", e.ElementMean);
    j.Array2("ElementState", e.ElementState);
    j.Number("AgeReference", e.AgeReference);
    j.Number("Eci", e.Eci);
    j.Array1("PointBalance", e.PointBalance);
    j.Number("MeridianBalance", e.MeridianBalance);
    j.Text("EnergyText", e.EnergyText);
    j.Text("UpperLowerText", e.UpperLowerText);
    j.Text("LeftRightText", e.LeftRightText);
    j.Text("YinYangText", e.YinYangText);
    j.Text("AutonomicText", e.AutonomicText);
    j.List("AnalysisList", olva::AnalysisList(e));
    j.List("FoodList", olva::FoodList(e));
    j.List("PrescriptionList", olva::PrescriptionList(e));
    if (programmes) {
        j.UserProgrammes("UserProgrammes", programmes->user);
        j.Names("MakerProgrammes", programmes->maker);
    }
    j.Close();
}

// The user's programmes of the main database and the maker's programmes that match, as
// the analysis window lists them. A missing main database has no programmes; the maker's
// file is taken from the shipped files when the data folder lacks it.
ProgrammeLists MatchProgrammesOfDataFolder(const std::filesystem::path& folder,
                                           const EnergyIndices& indices,
                                           const olva::SubjectData& subject) {
    namespace fs = std::filesystem;
    using olva::records::Database;
    const double now = olva::NowDateTime();
    ProgrammeLists lists;
    const fs::path main = folder / olva::records::kMainFile;
    if (fs::exists(main)) {
        Database db(main, olva::records::OpenMode::kReadOnly);
        lists.user = olva::MatchProgrammes(olva::programmes::LoadProgrammes(db), indices, subject,
                                           now, olva::kUserProgrammeLimit);
    }
    fs::path maker = folder / olva::records::kMakerFile;
    if (!fs::exists(maker)) maker = olva::records::ShippedDataFolder() / olva::records::kMakerFile;
    if (!fs::exists(maker)) throw std::runtime_error("no " + std::string(olva::records::kMakerFile));
    Database db(maker, olva::records::OpenMode::kReadOnly);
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
                input.dataDir.value_or(olva::records::DefaultDataFolder()), indices, input.subject);
        } catch (const std::exception& e) {
            err << "olva-cli analyse: " << e.what() << "\n";
            return 1;
        }
    }
    // Written whole at the end so a failure can never leave half an object on stdout.
    std::ostringstream json;
    WriteJson(json, indices, input.programmes ? &programmes : nullptr);
    out << json.str();
    return 0;
}

const olva::cli::CommandRegistration kAnalyse("analyse", kUsage, RunAnalyse);

}  // namespace
