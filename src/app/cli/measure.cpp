// olva-cli measure: a whole measuring run, headless, against the simulated instrument: the
// virtual operator touches each point in display order, holds it and lifts it; with
// --remeasure the points of low quality are then measured again as "重测" does. Prints the
// measurement as one JSON object.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "command.h"
#include "device/instrument.h"
#include "device/instrumentstack.h"
#include "device/sim/simulatedplatform.h"
#include "measuring/measuringsession.h"
#include "model/meridianmodel.h"

namespace {

constexpr const char* kUsage =
    "measure --simulate [--lds MS] [--dss MS] [--sensitivity UA] [--potential standard|high] "
    "[--input 0..4] [--sim-values V1,...,V24] [--sim-latency-ms N] [--sim-noise UA] "
    "[--sim-unstable P1,P2,...] [--remeasure]";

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

std::optional<long> Whole(std::string_view text) {
    long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Answers yes: the run asks only to confirm the high potential.
struct Options {
    olva::measuring::MeasuringParameters parameters;
    olva::VirtualSubject subject = olva::VirtualSubject::Plausible();
    uint32_t latencyMs = 0;
    // Display positions whose first contact wavers.
    std::vector<int> unstable;
    bool remeasure = false;
};

// The pieces of a comma-separated list.
std::vector<std::string_view> Pieces(std::string_view text) {
    std::vector<std::string_view> pieces;
    for (;;) {
        const auto comma = text.find(',');
        pieces.push_back(text.substr(0, comma));
        if (comma == std::string_view::npos) return pieces;
        text.remove_prefix(comma + 1);
    }
}

// An operator who watches the screen: the point the run shows is the one touched.
class WatchedView : public olva::measuring::NullMeasuringView {
public:
    WatchedView(olva::SimulatedInstrument& instrument, const olva::MeridianModel& meridians)
        : instrument_(instrument), meridians_(meridians) {}
    void ShowPoint(int position) override {
        instrument_.LeadOperator(meridians_.Position(position).point);
    }

private:
    olva::SimulatedInstrument& instrument_;
    const olva::MeridianModel& meridians_;
};

// Fills the options; returns the error line, empty when all is well.
std::string Parse(const std::vector<std::string>& args, Options& o) {
    bool simulate = false;
    std::optional<long> lds, dss;
    std::optional<double> noise;
    o.subject.noiseMicroAmps = 0.5;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string option = args[i];
        std::optional<std::string> value;
        const auto eq = option.find('=');
        if (option.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = option.substr(eq + 1);
            option.resize(eq);
        }
        if (option == "--simulate" || option == "--remeasure") {
            if (value) return option + " takes no value";
            (option == "--simulate" ? simulate : o.remeasure) = true;
            continue;
        }
        static const char* const kOptions[] = {
            "--lds",         "--dss",        "--sensitivity",    "--potential",
            "--input",       "--sim-values", "--sim-latency-ms", "--sim-noise",
            "--sim-unstable"};
        bool known = false;
        for (const char* k : kOptions) known = known || option == k;
        if (!known) return "unknown argument '" + option + "'";
        if (!value) {
            if (i + 1 >= args.size()) return "option " + option + " needs a value";
            value = args[++i];
        }
        const std::string& v = *value;
        if (option == "--lds" || option == "--dss") {
            const std::optional<long> ms = Whole(v);
            const long low = option == "--lds" ? olva::measuring::kMinLdsMs : olva::measuring::kMinDssMs;
            if (!ms || *ms < low || *ms > 10000 || *ms % 100 != 0) {
                return option + " must be " + std::to_string(low) +
                       " ... 10000 ms in steps of 100, not '" + v + "'";
            }
            (option == "--lds" ? lds : dss) = ms;
        } else if (option == "--sensitivity") {
            const std::optional<double> s = Number(v);
            if (!s || *s < 0.1 - 1e-9 || *s > 5.0 + 1e-9) {
                return "--sensitivity must be 0.1 ... 5.0 µA, not '" + v + "'";
            }
            o.parameters.sensitivityMicroAmps = std::round(*s * 10) / 10;
        } else if (option == "--potential") {
            if (v != "standard" && v != "high") return "--potential must be standard or high, not '" + v + "'";
            o.parameters.highPotential = v == "high";
        } else if (option == "--input") {
            const std::optional<long> input = Whole(v);
            if (!input || *input < 0 || *input > 4) return "--input must be 0 ... 4, not '" + v + "'";
            o.parameters.input = static_cast<int>(*input);
        } else if (option == "--sim-unstable") {
            o.unstable.clear();
            for (std::string_view piece : Pieces(v)) {
                const std::optional<long> k = Whole(piece);
                if (!k || *k < 1 || *k > olva::kPointCount) {
                    return "--sim-unstable takes display positions 1 ... 24, not '" +
                           std::string(piece) + "'";
                }
                if (std::find(o.unstable.begin(), o.unstable.end(), *k) != o.unstable.end()) {
                    return "--sim-unstable names position " + std::to_string(*k) + " twice";
                }
                o.unstable.push_back(static_cast<int>(*k));
            }
        } else if (option == "--sim-values") {
            const std::vector<std::string_view> pieces = Pieces(v);
            if (pieces.size() != olva::kPointCount) {
                return "--sim-values needs 24 comma-separated currents, got " +
                       std::to_string(pieces.size());
            }
            for (std::size_t p = 0; p < pieces.size(); ++p) {
                const std::optional<double> current = Number(pieces[p]);
                if (!current || *current < 0 || *current > 200) {
                    return "simulated current " + std::to_string(p + 1) + " '" +
                           std::string(pieces[p]) + "' is not a number from 0 to 200";
                }
                o.subject.standardMicroAmps[p] = *current;
                o.subject.highMicroAmps[p] = *current;
            }
        } else if (option == "--sim-latency-ms") {
            const std::optional<long> ms = Whole(v);
            if (!ms || *ms < 0 || *ms > 90) return "--sim-latency-ms must be 0 ... 90, not '" + v + "'";
            o.latencyMs = static_cast<uint32_t>(*ms);
        } else {
            noise = Number(v);
            if (!noise || *noise < 0 || *noise > 50) return "--sim-noise must be 0 ... 50 µA, not '" + v + "'";
            o.subject.noiseMicroAmps = *noise;
        }
    }
    if (!simulate) return "measure needs --simulate (it runs against the simulated instrument)";
    if (lds || dss) {
        o.parameters.userProgramme = true;
        o.parameters.ldsMs = static_cast<int>(lds.value_or(olva::measuring::kPresetLdsMs));
        o.parameters.dssMs = static_cast<int>(dss.value_or(olva::measuring::kPresetDssMs));
    }
    return {};
}

int RunMeasure(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    Options o;
    if (const std::string error = Parse(args, o); !error.empty()) {
        err << "olva-cli measure: " << error << "\n";
        return 2;
    }
    const olva::MeridianModel meridians;
    std::vector<int> order;
    for (const olva::DisplayPosition& p : meridians.Positions()) order.push_back(p.point);
    auto simulated = std::make_shared<olva::SimulatedInstrument>();
    simulated->SetSubject(o.subject);
    simulated->SetLatencyMs(o.latencyMs);
    olva::VirtualOperator op = olva::VirtualOperator::Points(order);
    for (int k : o.unstable) op.unsteadyPoints.push_back(meridians.Position(k).point);
    simulated->SetOperator(op);
    olva::HeadlessInstrument instrument([&simulated](olva::Clock& clock) {
        auto platform = std::make_unique<olva::SimulatedPlatform>(clock);
        platform->Plug(simulated);
        return platform;
    });
    olva::InstrumentStack& stack = instrument.Stack();
    olva::SilentMessages messages;
    olva::MeasurementRecord record;
    olva::CurrentSubject subject;
    int points = 0;
    WatchedView view(*simulated, meridians);
    std::array<int, olva::kPointCount> samples{};
    std::vector<int> remeasured;
    {
        olva::measuring::MeasuringSession session({stack.link, stack.connection, stack.clock,
                                                   stack.pump, messages, meridians, record,
                                                   subject, points, {}, {}},
                                                  view, o.parameters);
        session.StartRun();
        if (o.remeasure) {
            session.Remeasure();
            remeasured = session.Remeasured();
        }
        samples = session.SamplesPerPoint();
    }
    nlohmann::ordered_json json;
    json["values"] = record.ME;
    json["quality"] = record.Quality;
    json["samples"] = samples;
    json["MeDate"] = record.MeDate;
    json["PotentialMode"] = record.MeVota ? "high" : "standard";
    json["remeasured"] = remeasured;
    out << json.dump() << "\n";
    return 0;
}

const olva::cli::CommandRegistration kMeasure("measure", kUsage, RunMeasure);

}  // namespace
