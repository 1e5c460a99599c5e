// olva-cli store: stores one measurement in the main database as the save window does,
// under the subject with the given number (made when the number is new), and prints the
// new measurement's key. Bad input: exit 2 with one line on stderr; a number that belongs
// to a subject of another name: exit 3.

#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "command.h"
#include "maindatabase.h"
#include "model/currentsubject.h"
#include "model/datetime.h"
#include "model/measurementrecord.h"
#include "records/measurementstore.h"
#include "records/subjectedit.h"
#include "store/datafolder.h"
#include "store/value.h"

namespace {

// The usage text registered with the command at the end of the file.
constexpr char kUsage[] =
    "store [--data-dir DIR | --database URI] --subject NO [--name TEXT] [--sex male|female] "
    "[--birth YYYY-MM-DD] [--date YYYY-MM-DDTHH:MM:SS] [--potential standard|high] "
    "[--quality Q1,...,Q24] V1 ... V24";
// Upper bound for each of the measured values; the lower bound is 0.
constexpr double kMaxValueMicroAmps = 1000.0;

// The parsed command line. An empty optional means the option was not given; name, sex and birth
// are used only when a new subject is created, and name is also checked against an existing one.
struct Input {
    std::filesystem::path folder;
    std::string number;
    std::optional<std::string> name;
    std::optional<bool> male;
    std::optional<double> birth;
    olva::MeasurementRecord record;
};

// NumberOfText gives an empty optional for text that does not read as a number.
std::optional<double> Number(std::string_view text) { return olva::store::NumberOfText(text); }

// Empty when the input is good; else the one line that says what is wrong.
std::string Parse(const std::vector<std::string>& args, Input& in) {
    // May throw std::invalid_argument for a bad data-folder option; RunStore catches it.
    in.folder = olva::store::DataDirArgument(args).value_or(olva::store::DefaultDataFolder());
    std::vector<std::string> values;
    bool haveDate = false;
    bool haveSubject = false;
    const std::vector<std::string> rest = olva::store::WithoutDataDirArgument(args);
    // Options and values may be mixed in any order, and a repeated option overwrites the earlier
    // one; the first error found is returned at once.
    for (std::size_t i = 0; i < rest.size(); ++i) {
        std::string option = rest[i];
        // Anything not starting with "--" is a value. "-5" is therefore a value, and the range
        // check below rejects it.
        if (option.rfind("--", 0) != 0) {
            values.push_back(option);
            continue;
        }
        std::optional<std::string> value;
        // Only the first '=' splits, so "--name=a=b" gives the value "a=b".
        if (const auto eq = option.find('='); eq != std::string::npos) {
            value = option.substr(eq + 1);
            option = option.substr(0, eq);
        }
        if (option != "--subject" && option != "--name" && option != "--sex" && option != "--birth" &&
            option != "--date" && option != "--potential" && option != "--quality") {
            return "unknown option '" + option + "'";
        }
        // Without '=', the next argument is taken as the value even if it starts with "--".
        if (!value) {
            if (i + 1 >= rest.size()) return "option " + option + " needs a value";
            value = rest[++i];
        }
        const std::string& v = *value;
        if (option == "--subject") {
            in.number = olva::records::TrimBlanks(v);
            // A number made only of blanks trims to empty and is refused.
            if (in.number.empty()) return "--subject needs a subject number";
            haveSubject = true;
        } else if (option == "--name") {
            in.name = olva::records::TrimBlanks(v);
        } else if (option == "--sex") {
            if (v != "male" && v != "female") return "--sex must be male or female, not '" + v + "'";
            in.male = v == "male";
        } else if (option == "--birth") {
            const auto when = olva::ParseIsoDateTime(v);
            // Besides parsing, the text must be exactly 10 characters long, so only the YYYY-MM-DD
            // form such as 1980-02-29 passes.
            if (v.size() != 10 || !when) return "bad --birth '" + v + "' (expected a real YYYY-MM-DD)";
            in.birth = olva::EncodeDateTime(*when);
        } else if (option == "--date") {
            const auto when = olva::ParseIsoDateTime(v);
            // Exactly 19 characters, as in 2020-01-02T03:04:05.
            if (v.size() != 19 || !when) {
                return "bad --date '" + v + "' (expected a real YYYY-MM-DDTHH:MM:SS)";
            }
            in.record.MeDate = olva::EncodeDateTime(*when);
            haveDate = true;
        } else if (option == "--potential") {
            if (v != "standard" && v != "high") {
                return "--potential must be standard or high, not '" + v + "'";
            }
            // MeVota is true only for "high"; without the option it keeps the record's default.
            in.record.MeVota = v == "high";
        } else {
            // Every comma starts a new piece, empty ones included: "1,,3" gives three pieces. When
            // no comma is left, npos - start makes substr take the rest of the text.
            std::vector<std::string> pieces;
            std::size_t start = 0;
            while (true) {
                const std::size_t comma = v.find(',', start);
                pieces.push_back(v.substr(start, comma - start));
                if (comma == std::string::npos) break;
                start = comma + 1;
            }
            // The piece count must equal kPointCount; every piece must then read as a number from
            // 0 to 100, or the first bad one is named with its 1-based position.
            if (pieces.size() != olva::kPointCount) {
                return "--quality needs 24 comma-separated scores, got " + std::to_string(pieces.size());
            }
            for (std::size_t p = 0; p < pieces.size(); ++p) {
                const auto score = Number(pieces[p]);
                if (!score || *score < 0 || *score > 100) {
                    return "quality score " + std::to_string(p + 1) + " '" + pieces[p] +
                           "' is not a number from 0 to 100";
                }
                in.record.Quality[p] = *score;
            }
        }
    }
    // Checked after the loop so --subject may stand anywhere on the line.
    if (!haveSubject) return "--subject is required";
    // There must be exactly kPointCount values; with none, the message reads "got 0".
    if (values.size() != olva::kPointCount) {
        return "expected 24 values, got " + std::to_string(values.size());
    }
    for (std::size_t p = 0; p < values.size(); ++p) {
        const auto value = Number(values[p]);
        if (!value || *value < 0 || *value > kMaxValueMicroAmps) {
            return "value " + std::to_string(p + 1) + " '" + values[p] +
                   "' is not a number from 0 to 1000";
        }
        // Values land in ME in the order given on the command line.
        in.record.ME[p] = *value;
    }
    // Without --date, the measurement is dated when parsing finishes.
    if (!haveDate) in.record.MeDate = olva::NowDateTime();
    return {};
}

int RunStore(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    Input in;
    // The try covers only the std::invalid_argument from reading the data-folder option, hence the
    // fixed message.
    try {
        if (const std::string error = Parse(args, in); !error.empty()) {
            err << "olva-cli store: " << error << "\n";
            return 2;
        }
    } catch (const std::invalid_argument&) {
        err << "olva-cli store: --data-dir needs a folder\n";
        return 2;
    }
    // The data folder is locked before the database is opened, and the lock is held for the rest
    // of the command.
    auto lock = olva::cli::LockDataFolder(in.folder, "store", err);
    if (!lock) return 1;
    auto connections = olva::cli::OpenMainDatabase(in.folder, *lock, "store", err, false);
    if (!connections) return 1;
    olva::store::Database& db = *connections->main;
    try {
        std::int64_t key = 0;
        // An existing subject with this number is reused. A given --name must match its trimmed
        // name, or exit 3 follows with nothing stored; without --name any holder matches, and
        // --sex and --birth are ignored.
        if (auto holder = olva::records::FindSubjectNumber(db, in.number)) {
            if (in.name && olva::records::TrimBlanks(holder->Name) != *in.name) {
                err << "olva-cli store: subject " << in.number << " is "
                    << olva::records::TrimBlanks(holder->Name) << ", not " << *in.name << "\n";
                return 3;
            }
            key = holder->rowKey;
        } else {
            // A new subject gets an empty name, male and a birth value of 0.0 for options that
            // were not given.
            olva::records::SubjectFields f;
            f.CustNo = in.number;
            f.Name = in.name.value_or("");
            f.Sex = in.male.value_or(true);
            f.DBirth = in.birth.value_or(0.0);
            // Added, or added by another workstation a moment ago: either way the row holding
            // the number.
            key = olva::records::AddSubject(db, f).rowKey;
        }
        // Reading the row back gives StoreMeasurement the subject as stored, whichever of the two
        // branches found the key.
        const olva::records::SubjectRecord subject = olva::records::ReadSubject(db, key);
        // A fresh CurrentSubject for StoreMeasurement's last argument; nothing here reads it
        // afterwards.
        olva::CurrentSubject current;
        const std::int64_t mkey = olva::records::StoreMeasurement(db, subject, in.record, current);
        out << mkey << "\n";
    } catch (const olva::store::FieldSizeError& e) {
        err << "olva-cli store: " << e.what() << "\n";
        return 2;
    } catch (const olva::store::DatabaseError& e) {
        err << "olva-cli store: " << e.what() << "\n";
        return 1;
    }
    return 0;
}

const olva::cli::CommandRegistration kStore("store", kUsage, RunStore);

}  // namespace
