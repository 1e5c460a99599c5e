#include "settings/settings.h"

#include <chrono>
#include <cstdio>

namespace olva {

std::array<FunctionButton, kFunctionButtonCount> DefaultFunctionButtons() {
    std::array<FunctionButton, kFunctionButtonCount> buttons;
    for (int i = 0; i < kFunctionButtonCount; ++i) {
        buttons[i].caption = "功能" + std::to_string(i + 1);
    }
    buttons[0].description = "欢迎浏览 Olva 网站, 取得最新的软件与服务资讯";
    buttons[0].parameter = kDefaultWebAddress;
    buttons[1].description = "启动影音播放功能";
    buttons[1].program = "wmplayer.exe";
    buttons[2].description = "文件编辑功能";
    buttons[2].program = "winword.exe";
    return buttons;
}

Settings DefaultSettings(const std::string& today) {
    Settings settings;
    settings.calibration.date = today;
    return settings;
}

bool FunctionButtons::Visible(int button) const {
    if (button < 1 || button > kFunctionButtonCount) return false;
    const auto index = static_cast<std::size_t>(button - 1);
    return index >= flags.size() || flags[index] != '0';
}

int FullScales::For(int input, bool highPotential) const {
    if (input == 0) return highPotential ? probeHigh : probeStandard;
    return highPotential ? channelHigh : channelStandard;
}

std::string TodayIsoDate() {
    const auto today = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
    const std::chrono::year_month_day ymd{today};
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()));
    return text;
}

}  // namespace olva
