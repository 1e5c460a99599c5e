#pragma once
// The rules of the user-settings window "用户基本资料设定": what its fields show of the
// settings, how the six boxes become the button flags, what a test button starts and what
// saving keeps and writes.

#include <functional>
#include <optional>
#include <string>

#include "settings/settings.h"
#include "settings/settingsfile.h"
#include "settings/settingsview.h"

namespace olva {

class MessagePresenter;

// The fields as the window opens: a box is ticked only by a '1' in the flags.
UserSettingsForm FormFrom(const UserSettings& values);
// What a save keeps: the four user lines as typed, the button texts trimmed, the flags
// rebuilt from the six boxes ("1" ticked, "0" not); the captions stay as they were.
UserSettings UserSettingsFrom(const UserSettingsForm& typed, const UserSettings& before);

class SettingsSession {
public:
    // Starts an external program with the row's texts (the program's launcher).
    using Launcher = std::function<void(const std::string& program, const std::string& parameter)>;
    // Writes the whole settings file and says whether it could.
    using Writer = std::function<SettingsFileResult(const Settings& settings)>;
    // Keeps the saved values in the program's settings.
    using Keeper = std::function<void(const UserSettings& values)>;

    SettingsSession(const Settings& settings, SettingsView& view, MessagePresenter& messages,
                    Writer write, Keeper keep, Launcher launcher);

    // Shows the fields.
    void Open();
    // "储存资料": the typed values are written with the rest of the settings; a failed
    // write is reported (kind 6) and the values are still kept for this run. Returns what
    // was kept.
    UserSettings Save(const UserSettingsForm& typed);
    // "  离开  ": nothing is kept.
    void Leave();
    // A row's test button: starts its program and parameter, trimmed; saves nothing.
    void Test(const FunctionButtonRow& row) const;

    // What the last save kept; empty before a save.
    const std::optional<UserSettings>& Saved() const { return saved_; }

private:
    const Settings& settings_;
    SettingsView& view_;
    MessagePresenter& messages_;
    Writer write_;
    Keeper keep_;
    Launcher launcher_;
    std::optional<UserSettings> saved_;
};

}  // namespace olva
