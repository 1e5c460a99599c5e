// The measuring, calibration and locator windows on a laptop screen: each opens within the
// screen's free area and every control can be reached.

#include <QtTest>

#include "device/instrument.h"
#include "measuring/ui/calibrationwindow.h"
#include "measuring/ui/locatorwindow.h"
#include "measuring/ui/measuringwindow.h"
#include "support/qtsimpump.h"
#include "support/screenfit.h"
#include "support/scriptedmessages.h"
#include "support/simrig.h"

using namespace olva;
using namespace olva::measuring;

namespace {

struct Rig : olva::test::BasicSimRig<olva::test::QtSimPump> {
    Rig() : BasicSimRig(5000) { Connect(); }

    MeasuringWindowContext Measuring() {
        MeasuringContext session{link,   connection, clock,  pump,   messages,      meridians,
                                 record, subject,    points, [] {}, [] { return 46000.0; }};
        return {
            .session = session,
            .options = settings.measuring,
            .fullScales = settings.fullScales,
            .storeOptions = {},
            .dataFolder = std::filesystem::path(OLVA_SHARE_BUILD_DIR),
            .save = {},
            .read = {},
            .manualEntry = [](QWidget*) {},
            .analysis = [] {},
            .compare = {},
        };
    }
    CalibrationContext Calibration() {
        return {link,
                connection,
                clock,
                pump,
                messages,
                CalibrationSettingsFrom(settings),
                [](const CalibrationSettings&) { return SettingsFileResult{}; },
                [] { return std::string("2026/12/13"); }};
    }
    LocatorContext Locator() {
        return {link, connection, clock, pump, settings.locator, settings.fullScales.probeStandard,
                {}};
    }

    olva::test::ScriptedMessages messages;
    MeridianModel meridians;
    Settings settings;
    MeasurementRecord record;
    CurrentSubject subject;
    int points = 0;
};

}  // namespace

class MeasuringFitTest : public QObject {
    Q_OBJECT
private slots:
    void measuringWindowFits() {
        Rig rig;
        rig.record.ME.fill(40);
        MeasuringWindow w(rig.Measuring());
        OLVA_VERIFY_FITS(w);
    }
    void calibrationWindowFits() {
        Rig rig;
        CalibrationWindow w(rig.Calibration());
        OLVA_VERIFY_FITS(w);
    }
    void locatorWindowFits() {
        Rig rig;
        LocatorWindow w(rig.Locator());
        OLVA_VERIFY_FITS(w);
    }
};

QTEST_MAIN(MeasuringFitTest)
#include "measuring_fit_test.moc"
