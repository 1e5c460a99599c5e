// olva-cli exchange: a technician's diagnostic tool. Opens the instrument (or the simulated
// one), sends each command through SendCommand and prints the command, its reply and whether
// the exchange succeeded; --counter prints the measurement counter.

#include <cstdio>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "command.h"
#include "device/hid/hidapiplatform.h"
#include "device/instrument.h"
#include "device/instrumentstack.h"
#include "device/sim/simulatedplatform.h"

namespace {

// Replies are short ASCII; anything else (a garbled reply) is shown as \xNN.
std::string Printable(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            out += static_cast<char>(c);
        } else {
            char buf[5];
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            out += buf;
        }
    }
    return out;
}

int RunExchange(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    bool simulate = false;
    bool counter = false;
    std::vector<std::string> commands;
    for (const std::string& arg : args) {
        if (arg == "--simulate") {
            simulate = true;
        } else if (arg == "--counter") {
            counter = true;
        } else if (arg.rfind("--", 0) == 0) {
            err << "olva-cli exchange: unknown option '" << arg << "'\n";
            return 2;
        } else {
            commands.push_back(arg);
        }
    }
    if (commands.empty() && !counter) {
        err << "usage: olva-cli exchange [--simulate] [--counter] CMD...\n";
        return 2;
    }

    olva::HeadlessInstrument instrument([simulate](olva::Clock& clock) {
        std::unique_ptr<olva::HidPlatform> platform;
        if (simulate) {
            auto sim = std::make_unique<olva::SimulatedPlatform>(clock);
            sim->Plug(std::make_shared<olva::SimulatedInstrument>());
            platform = std::move(sim);
        } else {
            platform = olva::CreateSystemHidPlatform();
        }
        return platform;
    });
    if (!instrument.Online()) {
        out << olva::kOfflineMessage << "\n";
        return 3;
    }
    olva::DeviceLink& link = instrument.Link();
    for (const std::string& command : commands) {
        const bool ok = link.SendCommand(command);
        out << command << "\t" << Printable(link.LastReply()) << "\t" << (ok ? "ok" : "failed")
            << "\n";
    }
    if (counter) out << link.ReadMeasurementCounter() << "\n";
    return 0;
}

const olva::cli::CommandRegistration kExchange("exchange",
                                               "exchange [--simulate] [--counter] CMD...",
                                               RunExchange);

}  // namespace
