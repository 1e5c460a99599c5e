#pragma once
// What the database start-up shows while it runs: a status line, a caption, a
// percentage bar and the seven stage lamps. The start-up status window draws it;
// olva-cli prints it.

#include <array>
#include <string>

namespace olva::store {

enum class LampState { kOff, kYellow, kGreen };

inline constexpr int kStageLampCount = 7;
// Lamp n (1 ... 7) is StageLamps[n - 1].
using StageLamps = std::array<LampState, kStageLampCount>;

class StartupView {
public:
    virtual ~StartupView() = default;
    virtual void SetStatus(const std::string& text) = 0;
    virtual void SetCaption(const std::string& text) = 0;
    virtual void SetProgress(int percent) = 0;  // 0 ... 100
    virtual void SetLamps(const StageLamps& lamps) = 0;
    // Lets pending window events run, so that the window stays drawn during long work.
    virtual void ProcessEvents() {}
    // The start-up is over: the window may close.
    virtual void RequestClose() {}
};

}  // namespace olva::store
