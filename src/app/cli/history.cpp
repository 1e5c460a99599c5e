// olva-cli history: a subject's complete measurements over visits, oldest first, with the
// figures of their analysis as one JSON object, or the subject's CSV export.

#include <cmath>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "settings/settingsfile.h"
#include "settings/settingsmodel.h"
#include "command.h"
#include "history/measurementcsv.h"
#include "history/subjecthistory.h"
#include "maindatabase.h"
#include "store/datafolder.h"
#include "store/replacingfile.h"

namespace {

constexpr const char* kUsage = "history [--data-dir DIR] [--database URI] --subject CUSTNO [--csv FILE]";

struct Input {
    std::filesystem::path dataDir = olva::store::DefaultDataFolder();
    std::string subject;
    std::optional<std::filesystem::path> csv;
};

std::string ParseArguments(const std::vector<std::string>& args, Input& input) {
    bool haveSubject = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const auto eq = arg.find('=');
        const std::string option = arg.substr(0, eq);
        if (option != "--data-dir" && option != "--subject" && option != "--csv")
            return "unknown argument '" + arg + "'";
        std::string value;
        if (eq != std::string::npos) {
            value = arg.substr(eq + 1);
        } else {
            if (i + 1 >= args.size()) return "option " + option + " needs a value";
            value = args[++i];
        }
        if (option == "--data-dir") {
            if (value.empty()) return "--data-dir needs a folder";
            input.dataDir = value;
        } else if (option == "--subject") {
            input.subject = value;
            haveSubject = true;
        } else {
            if (value.empty()) return "--csv needs a file";
            input.csv = value;
        }
    }
    if (!haveSubject) return "--subject is required";
    return {};
}

// Integral values go out as integers so that every number reads as `olva-cli analyse`
// prints it (the shortest text that reads back, "50" rather than "50.0").
nlohmann::ordered_json Number(double v) {
    if (!std::isfinite(v)) return 0;
    if (v == std::trunc(v) && std::fabs(v) < 9.0e15) return static_cast<std::int64_t>(v);
    return v;
}

olva::CoefficientTable CoefficientsOfDataFolder(const std::filesystem::path& folder) {
    olva::Settings settings = olva::DefaultSettings(olva::TodayIsoDate());
    const auto file = olva::SettingsFilePath(folder);
    if (std::filesystem::exists(file)) olva::LoadSettingsFile(file, olva::TodayIsoDate(), settings);
    return olva::MeridianModelFrom(settings).Coefficients();
}

int RunHistory(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    Input input;
    const std::string error = ParseArguments(args, input);
    if (!error.empty()) {
        err << "olva-cli history: " << error << "\n";
        return 2;
    }
    // The start-up may convert and replace the main database: never beside another holder
    // of the folder (an import, the program).
    auto lock = olva::cli::LockDataFolder(input.dataDir, "history", err);
    if (!lock) return 1;
    auto connections = olva::cli::OpenMainDatabase(input.dataDir, *lock, "history", err, false);
    if (!connections) return 1;
    try {
        olva::store::Database& db = *connections->main;
        const auto subject = olva::history::FindSubjectByNumber(db, input.subject);
        if (!subject) {
            err << "olva-cli history: no subject with the number '" << input.subject << "'\n";
            return 2;
        }
        const olva::CoefficientTable coefficients = CoefficientsOfDataFolder(input.dataDir);
        if (input.csv) {
            // Written beside the file and renamed over it only when complete, as the records
            // window writes it: a failure leaves an older file as it was.
            std::string why;
            const bool written = olva::store::WriteFileReplacing(
                *input.csv, [&](std::ostream& file) {
                    olva::history::WriteMeasurementsCsv(file, db, coefficients, &*subject);
                },
                &why);
            if (!written) {
                err << "olva-cli history: cannot write " << input.csv->string() << ": " << why
                    << "\n";
                return 1;
            }
            return 0;
        }
        const auto history = olva::history::ReadSubjectHistory(db, *subject, coefficients);
        nlohmann::ordered_json visits = nlohmann::ordered_json::array();
        for (const auto& visit : history.visits) {
            const olva::EnergyIndices& e = visit.indices;
            visits.push_back(nlohmann::ordered_json({
                {"MKEY", visit.record.MKEY},
                {"MeDate", Number(visit.record.MeDate)},
                {"PotentialMode", visit.High() ? "high" : "standard"},
                {"Average", Number(e.Average)},
                {"Eci", Number(e.Eci)},
                {"UpperLowerRatio", Number(e.UpperLowerRatio)},
                {"LeftRightRatio", Number(e.LeftRightRatio)},
                {"YinYangRatio", Number(e.YinYangRatio)},
                {"AutonomicRatio", Number(e.AutonomicRatio)},
                {"EnergyLevel", e.EnergyLevel},
                {"UpperLowerLevel", e.UpperLowerLevel},
                {"LeftRightLevel", e.LeftRightLevel},
                {"YinYangLevel", e.YinYangLevel},
                {"AutonomicLevel", e.AutonomicLevel},
            }));
        }
        nlohmann::ordered_json object;
        object["CustNo"] = history.subject.CustNo;
        object["Name"] = history.subject.Name;
        object["Visits"] = visits;
        out << object.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << "\n";
        return 0;
    } catch (const std::exception& e) {
        err << "olva-cli history: " << e.what() << "\n";
        return 1;
    }
}

const olva::cli::CommandRegistration kHistory("history", kUsage, RunHistory);

}  // namespace
