#pragma once
// What the program does around its composition: the command line, the transport to the
// instrument, preparing the data folder, the daily backup and the start-up timing.

#include <QElapsedTimer>
#include <cstdio>
#include <filesystem>
#include <string>
#include <functional>
#include <memory>
#include <optional>

#include "device/clock.h"
#include "device/hid/hidapiplatform.h"
#include "device/hidplatform.h"
#include "device/sim/simulatedplatform.h"
#include "widgets/programparts.h"

namespace olva {

class CoreBackend;

struct Options {
    std::filesystem::path dataFolder;
    std::optional<std::string> database;  // --database URI: the main database on a server
    bool simulate = false;
    bool startupTiming = false;
};

// Prints the usage; the exit code that goes with it (0 on stdout, 2 on stderr).
int Usage(std::FILE* to);

// The command line; on an unknown option or a help request, the exit code instead.
std::optional<Options> ReadOptions(int& exitCode);

// The transport to the instrument: the system's USB devices, or with --simulate a
// simulated instrument plugged in at start.
struct ProgramPlatform {
    std::unique_ptr<HidPlatform> platform;
    // Set when the system's devices are used: it wakes the event pump.
    SystemHidPlatform* system = nullptr;
    // Set with --simulate: the platform and the slot of its instrument.
    SimulatedPlatform* simulated = nullptr;
    int simulatedSlot = -1;
};

ProgramPlatform MakePlatform(const Options& options, Clock& clock);

// The simulated operator touches the point the measuring window shows, as one who watches
// the screen (a clicked cell, the points of "重测"); none without a simulated instrument.
std::function<void(int)> LeadOperator(const ProgramPlatform& platform);

// F12 pulls the simulated instrument out and plugs it in again.
std::function<void()> PlugToggle(SimulatedPlatform* simulated, int slot);

// Before the program works in the data folder (and holding its lock): the default folder
// restricted to its owner, the shipped files put in place where missing and a newer
// edition of the maker's content taken in.
void PrepareDataFolder(const std::filesystem::path& dataFolder);

// The first start of each day backs the main database up; a failure is reported and the
// program goes on.
void BackUpIfDue(const ProgramParts& parts, bool ready);

void PrintStartupTiming(CoreBackend& backend, const QElapsedTimer& sinceStart, bool ready);

}  // namespace olva
