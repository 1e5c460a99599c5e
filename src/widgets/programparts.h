#pragma once
// The program's shared parts, which every window library's opener takes: the instrument,
// the clock and event pump, the message window, the settings with the meridian model, the
// databases, the values held for the whole run and the data folder. The program owns all
// of it for its whole run; each opener fills its window's context from it.

#include <filesystem>
#include <functional>
#include <string>

#include "settings/settings.h"
#include "settings/settingsfile.h"
#include "device/clock.h"
#include "device/devicelink.h"
#include "device/eventpump.h"
#include "device/instrumentconnection.h"
#include "model/meridianmodel.h"
#include "model/messages.h"
#include "model/tonekind.h"
#include "store/database.h"
#include "widgets/programstate.h"

namespace olva {

struct ProgramParts {
    DeviceLink& link;
    InstrumentConnection& connection;
    Clock& clock;
    EventPump& pump;
    MessagePresenter& messages;
    Settings& settings;
    // The meridian model of the settings; read again after the settings window saved.
    const MeridianModel& meridians;
    ProgramState& state;
    std::filesystem::path dataFolder;
    // The main database after a successful start-up; null before it and after closing.
    std::function<store::Database*()> mainDatabase;
    // The read-only knowledge base and the maker's programmes; null when not open.
    std::function<store::Database*()> knowledgeBase;
    std::function<store::Database*()> makerProgrammes;
    // Plays a signal tone of the instrument.
    ToneFn playTone;
    // Writes the settings file, reporting a failure itself.
    std::function<void()> saveSettings;
    // Writes the settings file without a word: whether it could, and why not.
    std::function<SettingsFileResult()> writeSettings;
    // Reads the meridian model again from the settings.
    std::function<void()> reloadMeridians;
    // Starts an external program or opens a document or web address.
    std::function<void(const std::string& program, const std::string& parameter)> launch;
    // With a simulated instrument: leads its operator to the point a window shows.
    std::function<void(int point)> leadOperator;

    // Keeps what a window changed of one concern of the settings and writes the settings
    // file; a failed write is shown and the values still hold for this run.
    template <typename Values>
    std::function<void(const Values&)> Keep(Values Settings::*concern) const {
        return [&settings = settings, save = saveSettings, concern](const Values& values) {
            settings.*concern = values;
            if (save) save();
        };
    }
};

}  // namespace olva
