// Pictures of the measuring window measuring doubtful points again (not a test): a run on
// simulated time whose operator wavers at the first contact of three points, the marked grid
// in both display modes, then "重测" and the grid after it. remeasure_ui_shots FOLDER.

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <cstdio>
#include <filesystem>

#include "measuring/ui/measuringgrid.h"
#include "measuring/ui/measuringwindow.h"
#include "support/qtsimpump.h"
#include "support/shots.h"
#include "support/simrig.h"

using Rig = olva::test::BasicSimRig<olva::test::QtSimPump>;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: remeasure_ui_shots FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder(argv[1]);
    auto shot = [&folder](QWidget& w, const char* name) {
        olva::test::SaveShot(w, QString::fromStdString((folder / name).string()));
    };

    Rig rig(5000);
    rig.stack.Connect();
    const olva::MeridianModel meridians;
    olva::VirtualOperator op = olva::VirtualOperator::Points();
    for (int k : {3, 11, 20}) op.unsteadyPoints.push_back(meridians.Position(k).point);
    rig.instrument->SetOperator(op);
    olva::VirtualSubject subject = olva::VirtualSubject::Plausible();
    subject.noiseMicroAmps = 0.5;
    rig.instrument->SetSubject(subject);

    olva::SilentMessages messages;
    olva::Settings settings;
    olva::MeasurementRecord record;
    olva::CurrentSubject current;
    current.CustNo = "D-0412";
    current.Name = "陈静";
    current.Sex = false;
    current.DBirth = 30000;
    current.Tel = "021-5550123";
    int since = 0;
    olva::measuring::MeasuringWindow window({
        .session = {rig.link,
                    rig.connection,
                    rig.clock,
                    rig.pump,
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
        .analysis = [] {},
        .compare = {},
        // The operator watches the window: the point it shows is the one touched.
        .pointShown = [&rig](int point) { rig.instrument->LeadOperator(point); },
    });
    window.resize(1100, 760);
    window.show();
    QApplication::processEvents();

    window.MeasureAction()->trigger();
    shot(window, "remeasure_1_values.png");
    window.ModeToggle()->click();
    shot(window, "remeasure_2_quality.png");
    window.ModeToggle()->click();
    std::printf("after the run: %s\n", window.StatusLine()->text().toStdString().c_str());
    window.RemeasureButton()->click();
    shot(window, "remeasure_3_after_values.png");
    std::printf("after 重测: %s\n", window.StatusLine()->text().toStdString().c_str());
    window.ModeToggle()->click();
    shot(window, "remeasure_4_after_quality.png");
    for (int p = 1; p <= 24; ++p) {
        std::printf("point %d: %.1f µA, quality %.1f\n", p, record.ME[p - 1],
                    record.Quality[p - 1]);
    }
    window.close();
    return 0;
}
