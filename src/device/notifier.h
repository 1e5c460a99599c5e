#pragma once
// Tray icon, its hint and its balloons, as the instrument link uses them. The shell draws
// them (or shows a status-bar notice where the desktop has no tray).

#include <string>

namespace olva {

enum class BalloonIcon { kInformation, kError };

class Notifier {
public:
    virtual ~Notifier() = default;
    virtual void ShowBalloon(BalloonIcon icon, const std::string& title, const std::string& text,
                             int timeoutMs) = 0;
    virtual void HideBalloon() = 0;
    // Online or offline tray image; the hint may hold a line break.
    virtual void SetTrayState(bool online, const std::string& hint) = 0;
};

class NullNotifier : public Notifier {
public:
    void ShowBalloon(BalloonIcon, const std::string&, const std::string&, int) override {}
    void HideBalloon() override {}
    void SetTrayState(bool, const std::string&) override {}
};

}  // namespace olva
