#pragma once
// What the main window needs of the program's core: the instrument link, the start-up,
// the settings and the databases. The program wires the real cores in; tests may too.

#include <QString>
#include <exception>
#include <string>

#include "app/shell/aboutbox.h"
#include "model/tonekind.h"

namespace olva {

class InstrumentCheckWindow;
struct Settings;

class ShellBackend {
public:
    virtual ~ShellBackend() = default;

    // Creation of the main window, in this order: meridian tables, device-change handler
    // (finds an instrument already plugged in, without a balloon), settings loaded or
    // their defaults written.
    virtual void Create() = 0;
    virtual Settings& CurrentSettings() = 0;
    virtual void SaveCurrentSettings() = 0;

    // First activation: start-up is no longer pending, so plug events show balloons.
    virtual void EndStartupPending() = 0;
    // The instrument check and then the database start-up, shown on the window. Returns
    // the ready state; on failure the window has been asked to close.
    virtual bool RunStartup(InstrumentCheckWindow& window) = 0;

    virtual bool InstrumentOnline() const = 0;
    virtual void PlayTone(ToneKind kind) = 0;
    virtual void SendCommand(const std::string& command) = 0;
    virtual AboutInstrumentInfo AboutInfo() = 0;
    virtual void CloseDatabases() = 0;
    // Which main database the start-up opened, for the status bar; empty before it.
    virtual std::string DatabaseInUse() const { return {}; }

    // Starts an external program or opens a document or web address.
    virtual void LaunchExternal(const std::string& program, const std::string& parameter) = 0;

    // Demonstrations with the simulated instrument: pull it out or plug it back in.
    virtual bool CanTogglePlug() const { return false; }
    virtual void TogglePlug() {}

    // An error that ended a feature's action, in words a practitioner understands.
    virtual std::string ErrorMessage(const std::exception& error) const {
        return std::string("这项操作没有完成，资料没有改变。\n详细信息：") + error.what();
    }
};

}  // namespace olva
