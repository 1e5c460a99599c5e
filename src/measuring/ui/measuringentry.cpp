#include "measuring/ui/measuringentry.h"

#include "measuring/ui/calibrationwindow.h"
#include "measuring/ui/locatorwindow.h"
#include "model/datetime.h"
#include "widgets/qtformat.h"

namespace olva::measuring {

MeasuringWindowContext MeasuringWindowContextFor(const ProgramParts& parts) {
    ProgramState& state = parts.state;
    return {
        .session =
            {
                .link = parts.link,
                .connection = parts.connection,
                .clock = parts.clock,
                .pump = parts.pump,
                .messages = parts.messages,
                .meridians = parts.meridians,
                .record = state.record,
                .subject = state.subject,
                .pointsSinceCounterAdvanced = state.pointsSinceCounterAdvanced,
                .resetViewState = [&state] { state.analysis.ResetForNewMeasurement(); },
                .now = {},
            },
        .options = parts.settings.measuring,
        .fullScales = parts.settings.fullScales,
        .storeOptions = parts.Keep(&Settings::measuring),
        .dataFolder = parts.dataFolder,
        .save = {},
        .read = {},
        .manualEntry = {},
        .analysis = {},
        .compare = {},
        .pointShown = parts.leadOperator,
    };
}

void OpenCalibration(QWidget* parent, const ProgramParts& parts) {
    OpenCalibrationWindow(parent, {
                                      .link = parts.link,
                                      .connection = parts.connection,
                                      .clock = parts.clock,
                                      .pump = parts.pump,
                                      .messages = parts.messages,
                                      .settings = CalibrationSettingsFrom(parts.settings),
                                      .store =
                                          [&parts](const CalibrationSettings& values) {
                                              StoreCalibrationSettings(values, parts.settings);
                                              return parts.writeSettings();
                                          },
                                      .today = [] { return S(ShortDateText(NowDateTime())); },
                                  });
}

void OpenLocator(QWidget* parent, const ProgramParts& parts) {
    OpenLocatorWindow(parent, {
                                  .link = parts.link,
                                  .connection = parts.connection,
                                  .clock = parts.clock,
                                  .pump = parts.pump,
                                  .stored = parts.settings.locator,
                                  .fullScaleProbeStandard = parts.settings.fullScales.probeStandard,
                                  .store = parts.Keep(&Settings::locator),
                              });
}

}  // namespace olva::measuring
