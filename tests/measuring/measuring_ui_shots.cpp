// Pictures of the measuring window during a run, on the real clock against the simulated
// instrument answering after 1 ms, and the readings averaged per point as the window
// gathered them (not a test): measuring_ui_shots <folder> [points].

#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "device/clock.h"
#include "device/instrumentstack.h"
#include "device/sim/demonstration.h"
#include "device/sim/simulatedplatform.h"
#include "measuring/ui/measuringwindow.h"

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

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: measuring_ui_shots FOLDER [POINTS]\n");
        return 2;
    }
    const std::filesystem::path folder(argv[1]);
    const int points = argc > 2 ? std::atoi(argv[2]) : 3;
    olva::SteadyClock clock;
    olva::SimulatedPlatform platform(clock);
    auto instrument = olva::DemonstrationInstrument();
    instrument->SetLatencyMs(1);
    platform.Plug(instrument);
    Pump pump(platform);
    olva::NullNotifier notifier;
    olva::InstrumentStack stack(clock, platform, pump, notifier);
    stack.Connect();
    olva::SilentMessages messages;
    const olva::MeridianModel meridians;
    olva::Settings settings;
    olva::MeasurementRecord record;
    olva::CurrentSubject current;
    current.CustNo = "D-0412";
    current.Name = "陈静";
    current.Sex = false;
    current.DBirth = 30000;
    current.Tel = "021-5550123";
    int since = 0;
    // During a run the windows it opens cannot be reached: none is given.
    olva::measuring::MeasuringWindow window({
        .session = {stack.link,
                    stack.connection,
                    clock,
                    pump,
                    messages,
                    meridians,
                    record,
                    current,
                    since,
                    {},
                    {}},
        .options = settings.measuring,
        .fullScales = settings.fullScales,
        .storeOptions = {},
        .dataFolder = OLVA_SHARE_BUILD_DIR,
        .save = {},
        .read = {},
        .manualEntry = {},
        .analysis = {},
        .compare = {},
    });
    window.resize(1100, 760);
    window.show();
    int shots = 0;
    QTimer grab;
    // A picture 1.6 s into each of the first points (in the averaging window of a preset
    // point the gauge has its trace).
    QObject::connect(&grab, &QTimer::timeout, [&] {
        if (!window.Session().Running()) return;
        const int position = window.Session().Position();
        if (position > points) {
            window.Session().RequestStop();
            return;
        }
        if (shots < position) {
            ++shots;
            QTimer::singleShot(2350, [&window, &folder, position] {
                window.grab().save(QString::fromStdString(
                    (folder / ("measuring_run_" + std::to_string(position) + ".png")).string()));
            });
        }
    });
    grab.start(20);
    QTimer::singleShot(200, [&] {
        window.MeasureAction()->trigger();
        const auto& samples = window.Session().SamplesPerPoint();
        for (int p = 1; p <= points; ++p)
            std::printf("point %d: %d readings averaged\n", p, samples[p - 1]);
        window.close();
    });
    return QApplication::exec();
}
