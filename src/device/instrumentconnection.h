#pragma once
// Finding the instrument and following it while it is plugged in and pulled out: the
// device-change handler, the `instrument online` flag and what is read from a newly
// connected instrument (serial number, hardware version string, its own full-scale values).

#include <string>

#include "device/devicelink.h"
#include "device/hidplatform.h"
#include "device/notifier.h"

namespace olva {

class MessagePresenter;

struct InstrumentInfo {
    bool found = false;  // an instrument has been checked out at least once
    // Twelve hexadecimal digits from registers 00 ... 05; a register without a reply adds
    // nothing. "None!" until an instrument is found.
    std::string serialNumber = "None!";
    // USB string 3 of the instrument, as read (may be empty).
    std::string hardwareVersion;
    bool ownFullScale = false;
    int fullScaleStandard = 4060;  // registers 0B, 0C
    int fullScaleHigh = 4060;      // registers 09, 0A
};

class InstrumentConnection {
public:
    static constexpr int kBalloonMs = 10000;

    InstrumentConnection(HidPlatform& platform, DeviceLink& link, Notifier& notifier);
    ~InstrumentConnection();

    // Registers the device-change handler with the platform and looks at the devices once,
    // so an instrument already plugged in is found now.
    void Install();
    // The device-change handler. A change reported while it runs (its register reads let
    // events run) is handled again once it has finished.
    void OnDeviceChange();

    // While start-up is pending no balloon announces a connection.
    void SetStartupPending(bool pending) { startupPending_ = pending; }
    bool StartupPending() const { return startupPending_; }

    bool Online() const { return online_; }
    // How many times an instrument has been connected: a run that sees it change knows the
    // instrument was plugged in again and has lost its set-up.
    unsigned ConnectCount() const { return connectCount_; }
    const InstrumentInfo& Info() const { return info_; }
    // "None!" before any instrument was found, "USB Status Error!" when its string is empty.
    std::string HardwareVersionText() const;
    std::string ModelText() const;

    // The guard of the actions that talk to the instrument: false, after the offline
    // message, when no instrument is online.
    bool RequireOnline(MessagePresenter& messages) const;

private:
    void HandleChange();
    void Connect(std::unique_ptr<HidDevice> device);
    void Disconnect();
    int RegisterFullScale(unsigned highRegister);

    HidPlatform& platform_;
    DeviceLink& link_;
    Notifier& notifier_;
    InstrumentInfo info_;
    bool online_ = false;
    unsigned connectCount_ = 0;
    bool startupPending_ = false;
    bool handling_ = false;
    bool changePending_ = false;
};

}  // namespace olva
