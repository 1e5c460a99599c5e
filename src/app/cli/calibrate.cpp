// olva-cli calibrate: one calibration, headless, with the calibration window's rules against
// the simulated instrument on the real clock. The virtual operator presses the wet probe (or
// the patch of channel 1) to the grip at once, holds it, and lifts it when the completion
// text asks. Prints the outcome as one JSON object; in settings calibration the settings file
// of the data folder is written as the window writes it.

#include <charconv>
#include <cmath>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "settings/settingsfile.h"
#include "command.h"
#include "device/instrument.h"
#include "maindatabase.h"
#include "device/instrumentstack.h"
#include "device/sim/simulatedplatform.h"
#include "measuring/calibrationsession.h"
#include "store/datafolder.h"
#include "store/fileops.h"

namespace {

constexpr const char* kUsage =
    "calibrate --simulate [--data-dir DIR] [--input probe|channel] [--sim-own-full-scale] "
    "[--sim-reference STD,HIGH] [--sim-noise UA]";

// An instrument without its own full scale.
constexpr const char* kPlainVersion = "OLVA6-20040101-A01";
// The trims at which the simulated instrument with its own full scale reads its reference
// exactly: its registers hold others, so untrimmed it reads 1.5 ... 3.5 % low.
constexpr uint8_t kTunedStandard = 0x30;
constexpr uint8_t kTunedHigh = 0x32;

std::optional<double> Number(std::string_view text) {
    if (text.empty()) return std::nullopt;
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value,
                                           std::chars_format::fixed);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::optional<int> Whole(std::string_view text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

struct Options {
    std::filesystem::path dataFolder;
    olva::measuring::CalibrationInput input = olva::measuring::CalibrationInput::kProbe;
    bool ownFullScale = false;
    std::optional<std::pair<int, int>> reference;
    double noise = 0.5;
};

// Fills the options; returns the error line, empty when all is well.
std::string Parse(const std::vector<std::string>& all, Options& o) {
    std::vector<std::string> args;
    try {
        o.dataFolder = olva::store::DataDirArgument(all).value_or(olva::store::DefaultDataFolder());
        args = olva::store::WithoutDataDirArgument(all);
    } catch (const std::invalid_argument& e) {
        return e.what();
    }
    bool simulate = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string option = args[i];
        std::optional<std::string> value;
        const auto eq = option.find('=');
        if (option.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = option.substr(eq + 1);
            option.resize(eq);
        }
        if (option == "--simulate" || option == "--sim-own-full-scale") {
            if (value) return option + " takes no value";
            (option == "--simulate" ? simulate : o.ownFullScale) = true;
            continue;
        }
        if (option != "--input" && option != "--sim-reference" && option != "--sim-noise") {
            return "unknown argument '" + option + "'";
        }
        if (!value) {
            if (i + 1 >= args.size()) return "option " + option + " needs a value";
            value = args[++i];
        }
        const std::string& v = *value;
        if (option == "--input") {
            if (v != "probe" && v != "channel") return "--input must be probe or channel, not '" + v + "'";
            o.input = v == "probe" ? olva::measuring::CalibrationInput::kProbe
                                   : olva::measuring::CalibrationInput::kChannel;
        } else if (option == "--sim-reference") {
            const auto comma = v.find(',');
            const std::optional<int> standard =
                comma == std::string::npos ? std::nullopt : Whole(std::string_view(v).substr(0, comma));
            const std::optional<int> high =
                comma == std::string::npos ? std::nullopt : Whole(std::string_view(v).substr(comma + 1));
            // The grip must read above 1000 counts to be touched at all.
            if (!standard || !high || *standard < 1001 || *standard > 4095 || *high < 1001 ||
                *high > 4095) {
                return "--sim-reference must be two counts STD,HIGH of 1001 ... 4095, not '" + v + "'";
            }
            o.reference = std::make_pair(*standard, *high);
        } else {
            const std::optional<double> noise = Number(v);
            if (!noise || *noise < 0 || *noise > 50) return "--sim-noise must be 0 ... 50 µA, not '" + v + "'";
            o.noise = *noise;
        }
    }
    if (!simulate) return "calibrate needs --simulate (it runs against the simulated instrument)";
    return {};
}

// Reports on stderr; a calibration error ends the run (no one is there to calibrate again).
class CliMessages : public olva::MessagePresenter {
public:
    explicit CliMessages(std::ostream& err) : err_(err) {}
    bool ShowMessage(int, const std::string& text) override {
        std::string line = text;
        for (char& c : line) {
            if (c == '\n') c = ' ';
        }
        err_ << "olva-cli calibrate: " << line << "\n";
        if (text == olva::measuring::kCalibrationErrorMessage) {
            calibrationError = true;
            if (session) session->RequestStop();
        }
        return true;
    }
    olva::measuring::CalibrationSession* session = nullptr;
    bool calibrationError = false;

private:
    std::ostream& err_;
};

nlohmann::ordered_json Registers(const olva::measuring::TrimRegisters& r) {
    return nlohmann::ordered_json::array({r[0], r[1], r[2], r[3]});
}

int RunCalibrate(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    Options o;
    if (const std::string error = Parse(args, o); !error.empty()) {
        err << "olva-cli calibrate: " << error << "\n";
        return 2;
    }
    if (!olva::store::CreateOwnerOnlyFolders(o.dataFolder)) {
        err << "olva-cli calibrate: cannot create the data folder " << o.dataFolder.string() << "\n";
        return 1;
    }
    // The settings file is written at the end, so the folder is held as the program holds it.
    auto lock = olva::cli::LockDataFolder(o.dataFolder, "calibrate", err);
    if (!lock) return 1;
    CliMessages messages(err);
    olva::Settings settings = olva::StartSettings(o.dataFolder, olva::TodayIsoDate(), messages);

    auto simulated = std::make_shared<olva::SimulatedInstrument>(
        o.ownFullScale ? olva::kOwnFullScaleVersion : kPlainVersion);
    olva::VirtualSubject subject = olva::VirtualSubject::Plausible();
    subject.noiseMicroAmps = o.noise;
    simulated->SetSubject(subject);
    if (o.ownFullScale) simulated->SetTunedTrims(kTunedStandard, kTunedHigh);
    if (o.reference) simulated->SetReferenceCounts(o.reference->first, o.reference->second);
    olva::VirtualOperator op = olva::VirtualOperator::Reference();
    op.approachMs = 0;
    op.liftDelayMs = 200;
    simulated->SetOperator(op);
    olva::HeadlessInstrument instrument([&simulated](olva::Clock& clock) {
        auto platform = std::make_unique<olva::SimulatedPlatform>(clock);
        platform->Plug(simulated);
        return platform;
    });
    olva::InstrumentStack& stack = instrument.Stack();
    std::optional<olva::measuring::CalibrationOutcome> outcome;
    {
        olva::measuring::NullCalibrationView view;
        olva::measuring::CalibrationSession session(
            {stack.link, stack.connection, stack.clock, stack.pump, messages,
             olva::measuring::CalibrationSettingsFrom(settings),
             [&](const olva::measuring::CalibrationSettings& values) {
                 olva::measuring::StoreCalibrationSettings(values, settings);
                 return olva::SaveSettingsFile(olva::SettingsFilePath(o.dataFolder), settings);
             },
             [] { return olva::TodayIsoDate(); }},
            view);
        messages.session = &session;
        session.Open();
        session.SetInput(o.input);
        session.Run();
        outcome = session.Outcome();
    }
    if (!outcome) {
        if (!messages.calibrationError) err << "olva-cli calibrate: the calibration did not end\n";
        return 1;
    }
    // New values the settings file did not take are no result to print (the message said so).
    if (!outcome->stored) return 1;
    nlohmann::ordered_json result;
    result["mode"] = outcome->registerCalibration ? "register" : "settings";
    result["pass"] = outcome->passed;
    result["standard"] = outcome->standard;
    result["high"] = outcome->high;
    result["targets"] = nlohmann::ordered_json::array({outcome->targetStandard, outcome->targetHigh});
    if (outcome->registerCalibration) {
        result["previous"] = Registers(outcome->previous);
        result["current"] = Registers(outcome->current);
    }
    out << result.dump() << "\n";
    return 0;
}

const olva::cli::CommandRegistration kCalibrate("calibrate", kUsage, RunCalibrate);

}  // namespace
