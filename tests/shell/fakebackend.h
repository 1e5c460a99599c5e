#pragma once
// A backend that records what the main window asks of it, for tests of the window's own
// rules (closing, guards, function buttons) without instrument or database.

#include <string>
#include <vector>

#include "settings/settings.h"
#include "app/shell/instrumentcheckwindow.h"
#include "app/shell/shellbackend.h"
#include "model/messages.h"
#include "support/scriptedmessages.h"

namespace olva::testing {

class FakeBackend : public ShellBackend {
public:
    void Create() override { created = true; }
    Settings& CurrentSettings() override { return settings; }
    void SaveCurrentSettings() override {}
    void EndStartupPending() override { startupPendingEnded = true; }
    bool RunStartup(InstrumentCheckWindow& window) override {
        window.SetStatusLine("Done.");
        window.Finish(false);
        return ready;
    }
    bool InstrumentOnline() const override { return online; }
    void PlayTone(ToneKind kind) override {
        sent.push_back("tone " + std::to_string(static_cast<int>(kind)));
    }
    void SendCommand(const std::string& command) override { sent.push_back(command); }
    AboutInstrumentInfo AboutInfo() override { return about; }
    void CloseDatabases() override { databasesClosed = true; }
    void LaunchExternal(const std::string& program, const std::string& parameter) override {
        launched.push_back(program + "|" + parameter);
    }

    bool CanTogglePlug() const override { return canTogglePlug; }
    void TogglePlug() override { ++plugToggles; }

    Settings settings = DefaultSettings("2026-12-12");
    bool canTogglePlug = false;
    int plugToggles = 0;
    bool ready = true;
    bool online = false;
    bool created = false;
    bool startupPendingEnded = false;
    bool databasesClosed = false;
    AboutInstrumentInfo about;
    std::vector<std::string> sent;
    std::vector<std::string> launched;
};

using RecordingMessages = ::olva::test::ScriptedMessages;

}  // namespace olva::testing
