#include "device/instrumentconnection.h"

#include "device/instrument.h"
#include "device/protocol.h"
#include "model/messages.h"

namespace olva {
namespace {

std::string TrayHint(const char* state) {
    return std::string(kMakerLine) + "\n" + kProductName + state;
}

}  // namespace

InstrumentConnection::InstrumentConnection(HidPlatform& platform, DeviceLink& link,
                                           Notifier& notifier)
    : platform_(platform), link_(link), notifier_(notifier) {}

InstrumentConnection::~InstrumentConnection() { platform_.SetDeviceChangeHandler(nullptr); }

void InstrumentConnection::Install() {
    platform_.SetDeviceChangeHandler([this] { OnDeviceChange(); });
    OnDeviceChange();
}

void InstrumentConnection::OnDeviceChange() {
    if (handling_) {
        // Reported while a newly connected instrument is being read: a pull-out is acted on
        // at once so the remaining reads fail fast; anything else waits for the first round.
        if (link_.HasInstrument() && !link_.Instrument()->IsPlugged()) Disconnect();
        changePending_ = true;
        return;
    }
    handling_ = true;
    do {
        changePending_ = false;
        HandleChange();
    } while (changePending_);
    handling_ = false;
}

void InstrumentConnection::HandleChange() {
    if (!link_.HasInstrument()) {
        std::unique_ptr<HidDevice> device =
            platform_.CheckOut(kInstrumentVendorId, kInstrumentProductId);
        if (!device) {
            device = platform_.CheckOutFirst([](const HidDeviceAttributes& a) {
                return a.vendorId == kInstrumentVendorId && a.productId == kInstrumentProductId;
            });
        }
        if (device) Connect(std::move(device));
        return;
    }
    if (!link_.Instrument()->IsPlugged()) Disconnect();
}

void InstrumentConnection::Connect(std::unique_ptr<HidDevice> device) {
    const std::string product = kProductName;
    link_.Attach(std::move(device));
    ++connectCount_;
    notifier_.SetTrayState(true, TrayHint(" is on-line."));
    if (!startupPending_) {
        notifier_.ShowBalloon(BalloonIcon::kInformation, product + " Information",
                              product + " 已联机", kBalloonMs);
    }
    info_ = InstrumentInfo{};
    info_.found = true;
    info_.hardwareVersion = link_.Instrument()->IndexedString(3);
    info_.ownFullScale = info_.hardwareVersion == kOwnFullScaleVersion;
    info_.serialNumber.clear();
    for (unsigned reg = kRegSerialFirst; reg < kRegSerialFirst + 6; ++reg) {
        info_.serialNumber += link_.ReadRegister(reg);
    }
    if (info_.ownFullScale) {
        info_.fullScaleStandard = RegisterFullScale(kRegFullScaleStandard);
        info_.fullScaleHigh = RegisterFullScale(kRegFullScaleHigh);
    } else {
        info_.fullScaleStandard = kDefaultRegisterFullScale;
        info_.fullScaleHigh = kDefaultRegisterFullScale;
    }
    // The instrument may have been pulled out while its registers were read.
    online_ = link_.HasInstrument();
}

int InstrumentConnection::RegisterFullScale(unsigned highRegister) {
    std::string high = link_.ReadRegister(highRegister);
    std::string low = link_.ReadRegister(highRegister + 1);
    // Both bytes must be there: one missing register would leave a number 256 times too small,
    // and a full scale of 0 would make every reading divide by zero.
    if (high.size() != 2 || low.size() != 2) return kDefaultRegisterFullScale;
    std::optional<uint32_t> value = ParseHex(high + low);
    if (!value || *value == 0) return kDefaultRegisterFullScale;
    return static_cast<int>(*value);
}

void InstrumentConnection::Disconnect() {
    const std::string product = kProductName;
    link_.Release();
    notifier_.SetTrayState(false, TrayHint(" is off-line !!"));
    notifier_.ShowBalloon(BalloonIcon::kError, product + " Information", product + " 已中断联机！",
                          kBalloonMs);
    online_ = false;
}

std::string InstrumentConnection::HardwareVersionText() const {
    if (!info_.found) return "None!";
    if (info_.hardwareVersion.empty()) return "USB Status Error!";
    return info_.hardwareVersion;
}

std::string InstrumentConnection::ModelText() const { return info_.found ? kModelText : "None!"; }

bool InstrumentConnection::RequireOnline(MessagePresenter& messages) const {
    if (online_) return true;
    messages.ShowMessage(kInformImportant, kOfflineMessage);
    return false;
}

}  // namespace olva
