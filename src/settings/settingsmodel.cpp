/*
 * Derives the meridian model from the settings by copying their meridian part as the config.
 * StartSettingsWithModel runs StartSettings, builds the model from whatever it returned and
 * carries the unreadable flag along.
 */
#include "settings/settingsmodel.h"

#include "settings/settingsfile.h"

namespace olva {

MeridianConfig MeridianConfigFrom(const Settings& settings) { return settings.meridians; }

MeridianModel MeridianModelFrom(const Settings& settings) {
    return MeridianModel(MeridianConfigFrom(settings));
}

StartedSettings StartSettingsWithModel(const std::filesystem::path& dataFolder,
                                       const std::string& today, MessagePresenter& messages) {
    bool unreadable = false;
    Settings settings = StartSettings(dataFolder, today, messages, &unreadable);
    MeridianModel meridians = MeridianModelFrom(settings);
    return {std::move(settings), std::move(meridians), unreadable};
}

}  // namespace olva
