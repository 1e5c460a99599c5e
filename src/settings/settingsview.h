#pragma once
// What the user-settings window "用户基本资料设定" shows of its session. The window
// implements this and only draws what it receives; tests record the calls.

#include <array>
#include <string>

#include "settings/settings.h"

namespace olva {

// One row of the function-button page, as shown or as typed.
struct FunctionButtonRow {
    bool ticked = false;  // the box "程序 n"
    std::string description;
    std::string program;
    std::string parameter;

    bool operator==(const FunctionButtonRow&) const = default;
};

// The window's fields: the four user lines and the six function-button rows.
struct UserSettingsForm {
    std::string systemTitle;  // "用户名称1:"
    std::string reportTitle;  // "用户名称2:"
    std::string userLine1;    // "用户资料1:"
    std::string userLine2;    // "用户资料2:"
    std::array<FunctionButtonRow, kFunctionButtonCount> rows;

    bool operator==(const UserSettingsForm&) const = default;
};

class SettingsView {
public:
    virtual ~SettingsView() = default;
    virtual void ShowForm(const UserSettingsForm& form) = 0;
    // After a save: the text for the main window's status bar.
    virtual void ShowSystemTitle(const std::string& title) = 0;
    // The window closes; saved is true after "储存资料", false after "  离开  ".
    virtual void Close(bool saved) = 0;
};

}  // namespace olva
