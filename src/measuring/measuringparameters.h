#pragma once
// The measuring window's parameters (input, potential, mode, programme, times,
// sensitivity, sound, picture kind) and the quantities a run fixes from them at its start.
// They are kept in the settings file and written back when the window closes.

#include <string>

#include "settings/settings.h"

namespace olva::measuring {

inline constexpr int kPresetLdsMs = 2000;
inline constexpr int kPresetDssMs = 500;
inline constexpr int kMinLdsMs = 500;
inline constexpr int kMaxLdsMs = 10000;
inline constexpr int kMinDssMs = 100;
inline constexpr int kMaxDssMs = 10000;
inline constexpr double kMinSensitivity = 0.1;
inline constexpr double kMaxSensitivity = 5.0;
inline constexpr double kDefaultSensitivity = 1.0;

struct MeasuringParameters {
    int input = 0;  // 0 CPDM probe, 1 ... 4 channel 1 ... 4
    bool highPotential = false;
    bool automatic = true;
    bool userProgramme = false;  // false: the preset 2000 + 500 ms
    int ldsMs = kPresetLdsMs;    // user-defined programme only
    int dssMs = kPresetDssMs;
    double sensitivityMicroAmps = kDefaultSensitivity;
    Sound sound = Sound::kStandard;
    PictureKind pictureKind = PictureKind::kPhoto;
    FullScales fullScale;

    // The times the programme uses: the preset ignores the user's times.
    int LdsMs() const { return userProgramme ? ldsMs : kPresetLdsMs; }
    int DssMs() const { return userProgramme ? dssMs : kPresetDssMs; }
    // T, the duration of one point.
    int PointMs() const { return LdsMs() + DssMs(); }
};

// Values out of range are brought into range (times to whole 100 ms steps), so a damaged
// settings file never gives a run of zero length or a threshold of nothing.
MeasuringParameters ParametersFrom(const MeasuringOptions& options, const FullScales& fullScales,
                                   bool highPotential);
// The window's values to keep (the potential is the record's, not a settings line).
MeasuringOptions OptionsFrom(const MeasuringParameters& parameters);

// The full scale of the settings for an input and potential, or the instrument's own
// register values when it keeps them.
struct InstrumentFullScale {
    bool own = false;
    int standard = 0;
    int high = 0;
};
int ChooseFullScale(const MeasuringParameters& parameters, const InstrumentFullScale& instrument,
                    int input, bool highPotential);

// "K0001" for the probe, "K0002" ... "K0005" for channels 1 ... 4.
std::string InputConnectCommand(int input);
// "I0000" for the probe, "I00FF" for a channel.
std::string InputIndicatorCommand(int input);

// Spinner positions: LDS 5 ... 100 and DSS 1 ... 100 (x 100 ms), sensitivity 1 ... 50 (/ 10).
int LdsSpinnerFromMs(int ms);
int DssSpinnerFromMs(int ms);
int SensitivitySpinnerFrom(double microAmps);

}  // namespace olva::measuring
