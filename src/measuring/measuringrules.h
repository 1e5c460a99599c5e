#pragma once
// The small rules of a measuring run, as pure functions: the ring of the last readings and
// its spread, the quality score and its colours, the tone schedule of a point, the
// completion tones, the status-lamp commands and the texts the window shows.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "measuring/measuringparameters.h"
#include "model/tonekind.h"

namespace olva::measuring {

inline constexpr int kRingSize = 20;
inline constexpr int kTickMs = 625;
// Lift the probe within this time after a point, or be asked whether to go on.
inline constexpr uint32_t kAfterPointMs = 5000;
// Manual mode rests this long after a point.
inline constexpr uint32_t kManualRestMs = 1500;
// The reference follows the readings during the first 300 ms of a point; during the
// first 200 ms it is the latest reading itself.
inline constexpr uint32_t kReferenceMs = 300;
inline constexpr uint32_t kReferenceFollowMs = 200;

// The last twenty readings of a point, in counts, and their standard deviation.
class ReadingRing {
public:
    // Twenty copies of the reference at the start of measuring; the write index is 1.
    void Fill(double counts);
    // Writes at the index, which runs 1 ... 20 and wraps to 1.
    void Put(double counts);
    // sqrt(mean of the squares - square of the mean) of the twenty values.
    double StandardDeviation() const;
    double Mean() const;
    const std::array<double, kRingSize>& Values() const { return values_; }

private:
    std::array<double, kRingSize> values_{};
    int index_ = 0;
};

struct Colour {
    std::uint8_t r = 0, g = 0, b = 0;
    friend constexpr bool operator==(Colour a, Colour c) {
        return a.r == c.r && a.g == c.g && a.b == c.b;
    }
};

enum class QualityColour { kGreen, kYellow, kRed };

// sd <= 20 green, <= 40 yellow, above red.
QualityColour QualityColourOf(double sd);

// The quality display and bar while a point is measured.
struct QualityDisplay {
    std::string text;  // 100 - sd as "%5.1f", or "0.0"
    int barPercent = 0;
    Colour displayColour;
    Colour barColour;
    QualityColour colour = QualityColour::kGreen;
};
QualityDisplay MakeQualityDisplay(double sd);
// The display before anything was measured: "0.0" in green, bar 0.
QualityDisplay EmptyQualityDisplay();

// The status lamp after a point, by its final quality colour.
std::vector<std::string> FinishedLampCommands(QualityColour colour);

// Tones of a point in its measuring loop. Start() is the tone before the first reading (or
// none); Due(remainingMs) is called once per reading and gives the tick kind when a tick
// falls due (or none), and Ended() tells whether the last tick has passed.
class TickSchedule {
public:
    TickSchedule(int pointMs, Sound sound);
    std::optional<ToneKind> StartTone() const;
    // remainingMs = T - elapsed. Returns the tone to play (none in single or mute sound
    // even when a tick falls due).
    std::optional<ToneKind> Due(int remainingMs);
    bool Ended() const { return ticks_ < 0; }
    int Ticks() const { return ticks_; }

private:
    int pointMs_;
    Sound sound_;
    int ticks_;
};

// Tones after a point is stored: position 24 ends the measurement.
std::vector<ToneKind> CompletionTones(Sound sound, bool lastPosition);

// printf's "%<width>.<precision>f" with a decimal point whatever the locale.
std::string FormatFixed(double value, int width, int precision);

// Texts of the displays.
std::string FormatSeconds(double seconds);      // "%5.1f"
std::string FormatMicroAmps(double microAmps);  // "%5.1f"
std::string FormatCountdown(double seconds);    // "%1.1f Sec"
std::string FormatAverage(double value);        // "%3.1f"
std::string FormatTimeSetting(int ms);          // "%2.1f" seconds
std::string FormatSensitivity(double microAmps);  // "%1.1f"

// The grid of the measuring window: values "%3.0f" (blank for 0), quality "%3.1f" ("0.0"
// when not above 0) in red below 60, olive from 60, green from 80.
std::string GridValueText(double value);
std::string GridQualityText(double score);
Colour GridQualityColour(double score);

// "Avg:" of the values mode: the mean of the values above 0, none when there are none.
std::optional<double> AverageOfMeasured(const std::array<double, 24>& values);
// "Avg:" of the quality mode: the mean score of the measured points (value not 0), a score
// not above 0 counting as 0; none when nothing is measured.
std::optional<double> AverageQuality(const std::array<double, 24>& values,
                                     const std::array<double, 24>& scores);

// Bar percentages, limited to 0 ... 100.
int TimeBarPercent(uint32_t elapsedMs, int pointMs);
int ShareOf200Percent(double microAmps);

}  // namespace olva::measuring
