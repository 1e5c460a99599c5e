#include "settings/settingssession.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

#include "model/messages.h"
#include "support/scriptedmessages.h"

namespace olva {
namespace {

namespace fs = std::filesystem;

struct RecordingView : SettingsView {
    void ShowForm(const UserSettingsForm& form) override { shown.push_back(form); }
    void ShowSystemTitle(const std::string& title) override { titles.push_back(title); }
    void Close(bool saved) override { closed = saved; }

    std::vector<UserSettingsForm> shown;
    std::vector<std::string> titles;
    std::optional<bool> closed;
};

// A session over settings of its own with a writer and a launcher that only record.
struct SessionRig {
    SessionRig() : settings(DefaultSettings("2026-12-12")) {}

    SettingsSession& Session() {
        if (!session) {
            session.emplace(
                settings, view, messages,
                [this](const Settings& next) {
                    written.push_back(next);
                    return writeResult;
                },
                [this](const UserSettings& values) { settings.user = values; },
                [this](const std::string& program, const std::string& parameter) {
                    launched.emplace_back(program, parameter);
                });
        }
        return *session;
    }

    Settings settings;
    RecordingView view;
    test::ScriptedMessages messages;
    SettingsFileResult writeResult;
    std::vector<Settings> written;
    std::vector<std::pair<std::string, std::string>> launched;
    std::optional<SettingsSession> session;
};

// Only a "1" ticks a box; a short flag text leaves the remaining boxes unticked.
TEST(SettingsSession, OpeningShowsTheTitlesAndButtons) {
    const struct {
        const char* flags;
        std::array<bool, kFunctionButtonCount> ticked;
    } cases[] = {
        {"111000", {true, true, true, false, false, false}},
        {"1x0", {true, false, false, false, false, false}},
        {"", {false, false, false, false, false, false}},
        {"0111111", {false, true, true, true, true, true}},
    };
    for (const auto& c : cases) {
        SessionRig rig;
        rig.settings.user.functionButtons.flags = c.flags;
        rig.Session().Open();
        ASSERT_EQ(rig.view.shown.size(), 1u);
        const UserSettingsForm& form = rig.view.shown[0];
        for (std::size_t i = 0; i < form.rows.size(); ++i) {
            EXPECT_EQ(form.rows[i].ticked, c.ticked[i]) << c.flags << " row " << i + 1;
        }
        EXPECT_EQ(form.systemTitle, kDefaultSystemTitle);
        EXPECT_EQ(form.userLine2, kDefaultUserLine2);
        EXPECT_EQ(form.rows[1].program, "wmplayer.exe");
        EXPECT_EQ(form.rows[0].parameter, kDefaultWebAddress);
    }
}

// The four user lines are kept as typed; the button texts lose the blanks at either end,
// also full-width ones; the boxes become six flag characters; the captions stay.
TEST(SettingsSession, SavingKeepsAndWritesWhatWasTyped) {
    SessionRig rig;
    rig.settings.measuring.input = 3;  // not the window's: must come through unchanged
    rig.Session().Open();
    UserSettingsForm typed = rig.view.shown.at(0);
    typed.systemTitle = "  康健诊所  ";
    typed.userLine1 = "台北市 中正路 1 号";
    typed.rows[0].ticked = false;
    typed.rows[4] = {true, "  记事本 ", " D:\\工具\\note.exe ", "\u3000C:\\资料\\a b.txt\t"};
    typed.rows[5].program = "\u00a0\u3000";

    const UserSettings kept = rig.Session().Save(typed);

    EXPECT_EQ(kept.systemTitle, "  康健诊所  ");
    EXPECT_EQ(kept.reportHeader.userLine1, "台北市 中正路 1 号");
    EXPECT_EQ(kept.reportHeader.reportTitle, kDefaultReportTitle);
    EXPECT_EQ(kept.functionButtons.flags, "011010");
    const FunctionButton& fifth = kept.functionButtons.buttons[4];
    EXPECT_EQ(fifth.caption, "功能5");
    EXPECT_EQ(fifth.description, "记事本");
    EXPECT_EQ(fifth.program, "D:\\工具\\note.exe");
    EXPECT_EQ(fifth.parameter, "C:\\资料\\a b.txt");
    EXPECT_EQ(kept.functionButtons.buttons[5].program, "");

    EXPECT_EQ(rig.settings.user, kept);
    ASSERT_EQ(rig.written.size(), 1u);
    EXPECT_EQ(rig.written[0], rig.settings);
    EXPECT_EQ(rig.written[0].measuring.input, 3);
    EXPECT_EQ(rig.view.titles, std::vector<std::string>{"  康健诊所  "});
    EXPECT_EQ(rig.view.closed, std::optional<bool>(true));
    EXPECT_TRUE(rig.messages.shown.empty());
    EXPECT_EQ(rig.Session().Saved(), std::optional<UserSettings>(kept));
}

// The file that cannot be written is named in an important notice; the typed values still
// hold for the rest of the run.
TEST(SettingsSession, AFailedWriteIsReportedAndTheValuesStillHold) {
    SessionRig rig;
    rig.writeResult = {false, "无法写入设定档 /x/OvDefCn6c.ini\nPermission denied"};
    rig.Session().Open();
    UserSettingsForm typed = rig.view.shown.at(0);
    typed.systemTitle = "新标题";
    rig.Session().Save(typed);
    ASSERT_EQ(rig.messages.shown.size(), 1u);
    EXPECT_EQ(rig.messages.shown[0].first, kInformImportant);
    EXPECT_EQ(rig.messages.shown[0].second, rig.writeResult.error);
    EXPECT_EQ(rig.settings.user.systemTitle, "新标题");
    EXPECT_EQ(rig.view.closed, std::optional<bool>(true));
}

TEST(SettingsSession, LeavingKeepsAndWritesNothing) {
    SessionRig rig;
    const Settings before = rig.settings;
    rig.Session().Open();
    rig.Session().Leave();
    EXPECT_EQ(rig.view.closed, std::optional<bool>(false));
    EXPECT_TRUE(rig.written.empty());
    EXPECT_EQ(rig.settings, before);
    EXPECT_FALSE(rig.Session().Saved().has_value());
}

// A test button starts the row's texts as they stand, trimmed, whether or not its box is
// ticked, and saves nothing.
TEST(SettingsSession, TestingStartsTheRowTrimmed) {
    SessionRig rig;
    rig.Session().Test({false, "播放", "  E:\\播放\\player.exe ", " /play  "});
    rig.Session().Test({true, "", "", kDefaultWebAddress});
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"E:\\播放\\player.exe", "/play"}, {"", kDefaultWebAddress}};
    EXPECT_EQ(rig.launched, expected);
    EXPECT_TRUE(rig.written.empty());
}

// What a save writes is what the next start reads back.
TEST(SettingsSession, ASavedFileReadsBackTheSame) {
    const fs::path folder =
        fs::temp_directory_path() / ("olva-settings-session-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    Settings settings = DefaultSettings("2026-12-12");
    RecordingView view;
    test::ScriptedMessages messages;
    SettingsSession session(
        settings, view, messages,
        [&](const Settings& next) { return SaveSettingsFile(SettingsFilePath(folder), next); },
        [&](const UserSettings& values) { settings.user = values; }, {});
    session.Open();
    UserSettingsForm typed = view.shown.at(0);
    typed.reportTitle = "青松中医诊所 经络能量报表";
    typed.rows[3] = {true, "记事本", "gedit", "/tmp/a b.txt"};
    session.Save(typed);
    Settings back;
    EXPECT_TRUE(LoadSettingsFile(SettingsFilePath(folder), "2030-01-01", back).ok);
    EXPECT_EQ(back, settings);
    EXPECT_EQ(back.user.functionButtons.flags, "111100");
    fs::remove_all(folder);
}

}  // namespace
}  // namespace olva
