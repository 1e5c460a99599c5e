#pragma once
// The meridian model follows from the settings: coefficient mode and user coefficients
// choose the coefficient table, order mode and user order the display order. Built right
// after the settings are loaded and whenever they are loaded again.

#include <filesystem>
#include <string>

#include "settings/settings.h"
#include "model/meridianmodel.h"

namespace olva {

class MessagePresenter;

MeridianConfig MeridianConfigFrom(const Settings& settings);
MeridianModel MeridianModelFrom(const Settings& settings);

// What the main window holds from its start: the settings and the model they choose.
struct StartedSettings {
    Settings settings;
    MeridianModel meridians;
    // The file exists but could not be read: the program must not write over it on its own.
    bool fileUnreadable = false;
};

// StartSettings followed by the meridian model of the values read (or the defaults).
StartedSettings StartSettingsWithModel(const std::filesystem::path& dataFolder,
                                       const std::string& today, MessagePresenter& messages);

}  // namespace olva
