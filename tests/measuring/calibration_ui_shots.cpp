// Pictures of the calibration and locator windows before, during and after a run, on the
// real clock against the simulated instrument and its hands-free operator (not a test):
// calibration_ui_shots <folder>.

#include <QApplication>
#include <QLabel>
#include <QRadioButton>
#include <QTimer>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <thread>

#include "device/instrumentstack.h"
#include "device/sim/simulatedplatform.h"
#include "measuring/ui/calibrationwindow.h"
#include "measuring/ui/locatorwindow.h"

namespace {

class Pump : public olva::EventPump {
public:
    explicit Pump(olva::HidPlatform& platform) : platform_(platform) {}
    void ProcessEvents() override {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        platform_.Poll();
        std::this_thread::yield();
    }

private:
    olva::HidPlatform& platform_;
};

struct Stack {
    explicit Stack(const char* version)
        : platform(clock),
          instrument(std::make_shared<olva::SimulatedInstrument>(version)),
          pump(platform),
          stack(clock, platform, pump, notifier),
          link(stack.link),
          connection(stack.connection) {
        olva::VirtualSubject subject = olva::VirtualSubject::Plausible();
        subject.noiseMicroAmps = 0.8;
        instrument->SetSubject(subject);
        instrument->SetLatencyMs(1);
        instrument->SetTunedTrims(0x25, 0x28);
        olva::VirtualOperator op = olva::VirtualOperator::EveryRun();
        op.sweepFromMm = 15.0;
        op.sweepToMm = -15.0;
        op.sweepMs = 6000;
        instrument->SetOperator(op);
        platform.Plug(instrument);
        stack.Connect();
    }

    olva::SteadyClock clock;
    olva::SimulatedPlatform platform;
    std::shared_ptr<olva::SimulatedInstrument> instrument;
    Pump pump;
    olva::NullNotifier notifier;
    olva::InstrumentStack stack;
    olva::DeviceLink& link;
    olva::InstrumentConnection& connection;
};

void Save(QWidget& w, const std::filesystem::path& folder, const std::string& name) {
    w.grab().save(QString::fromStdString((folder / (name + ".png")).string()));
    std::printf("%s\n", name.c_str());
}

// Grabs at the given times after the start (ms), then after the run.
void Calibrate(const std::filesystem::path& folder, const char* version, const std::string& kind) {
    Stack stack(version);
    olva::SilentMessages messages;
    olva::Settings settings;
    settings.calibration.date = "2025/11/03";
    olva::measuring::CalibrationWindow window({stack.link,
                                               stack.connection,
                                               stack.clock,
                                               stack.pump,
                                               messages,
                                               olva::measuring::CalibrationSettingsFrom(settings),
                                               {},
                                               [] { return std::string("2026/12/13"); }});
    window.show();
    QApplication::processEvents();
    Save(window, folder, "calibration_" + kind + "_before");
    for (int ms : {1200, 3000, 4600}) {
        QTimer::singleShot(ms, &window, [&window, &folder, &kind, ms] {
            Save(window, folder, "calibration_" + kind + "_during_" + std::to_string(ms));
        });
    }
    QTimer::singleShot(100, &window, [&] {
        window.StartAction()->trigger();
        Save(window, folder, "calibration_" + kind + "_after");
        window.close();
    });
    window.exec();
}

void Locate(const std::filesystem::path& folder) {
    Stack stack(olva::kOwnFullScaleVersion);
    olva::Settings settings;
    olva::measuring::LocatorWindow window({stack.link,
                                           stack.connection,
                                           stack.clock,
                                           stack.pump,
                                           settings.locator,
                                           settings.fullScales.probeStandard,
                                           {}});
    window.show();
    QApplication::processEvents();
    Save(window, folder, "locator_before");
    auto& session = window.Session();
    QTimer::singleShot(3500, &window, [&] { Save(window, folder, "locator_memory_during"); });
    QTimer::singleShot(7000, &window, [&] { session.RequestStop(); });
    QTimer::singleShot(100, &window, [&] {
        window.StartAction()->trigger();
        Save(window, folder, "locator_memory_after");
        window.LocatingChoice()->click();
        bool near = false, at = false;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            const QString status = window.StatusLabel()->text();
            if (!near && status == QStringLiteral("接近穴道位置")) {
                near = true;
                Save(window, folder, "locator_locating_near");
            }
            if (!at && status == QStringLiteral("正确穴道位置")) {
                at = true;
                Save(window, folder, "locator_locating_at");
            }
            if (near && at) session.RequestStop();
        });
        watch.start(30);
        QTimer::singleShot(14000, &window, [&] { session.RequestStop(); });
        window.StartAction()->trigger();
        watch.stop();
        Save(window, folder, "locator_locating_after");
        window.close();
    });
    window.exec();
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: calibration_ui_shots FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder(argv[1]);
    Calibrate(folder, olva::kOwnFullScaleVersion, "register");
    Calibrate(folder, "OLVA6-20040101-A01", "settings");
    Locate(folder);
    return 0;
}
