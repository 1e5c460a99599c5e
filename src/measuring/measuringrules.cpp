#include "measuring/measuringrules.h"

#include <algorithm>
#include <cmath>
#include <charconv>

namespace olva::measuring {

std::string FormatFixed(double value, int width, int precision) {
    char buffer[64];
    if (!std::isfinite(value)) value = 0;
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed,
                                   precision);
    std::string text = ec == std::errc() ? std::string(buffer, end) : std::string("0");
    if (static_cast<int>(text.size()) < width) text.insert(0, width - text.size(), ' ');
    return text;
}

namespace {


constexpr Colour kDisplayGreen{0, 255, 0};
constexpr Colour kBarGreen{0, 128, 0};
constexpr Colour kDisplayYellow{255, 255, 0};
constexpr Colour kBarOrange{255, 193, 64};
constexpr Colour kRed{255, 0, 0};
constexpr Colour kOlive{128, 128, 0};
constexpr Colour kGridGreen{53, 210, 45};

}  // namespace

void ReadingRing::Fill(double counts) {
    values_.fill(counts);
    index_ = 0;
}

void ReadingRing::Put(double counts) {
    values_[static_cast<std::size_t>(index_)] = counts;
    index_ = (index_ + 1) % kRingSize;
}

double ReadingRing::Mean() const {
    double sum = 0;
    for (double v : values_) sum += v;
    return sum / kRingSize;
}

double ReadingRing::StandardDeviation() const {
    double sum = 0;
    double squares = 0;
    for (double v : values_) {
        sum += v;
        squares += v * v;
    }
    const double mean = sum / kRingSize;
    // Rounding can leave a tiny negative variance for equal readings.
    return std::sqrt(std::max(0.0, squares / kRingSize - mean * mean));
}

QualityColour QualityColourOf(double sd) {
    if (sd <= 20) return QualityColour::kGreen;
    if (sd <= 40) return QualityColour::kYellow;
    return QualityColour::kRed;
}

QualityDisplay MakeQualityDisplay(double sd) {
    QualityDisplay d;
    d.colour = QualityColourOf(sd);
    switch (d.colour) {
        case QualityColour::kGreen:
            d.displayColour = kDisplayGreen;
            d.barColour = kBarGreen;
            break;
        case QualityColour::kYellow:
            d.displayColour = kDisplayYellow;
            d.barColour = kBarOrange;
            break;
        case QualityColour::kRed:
            d.displayColour = kRed;
            d.barColour = kRed;
            break;
    }
    if (100 - sd > 0) {
        d.barPercent = 100 - static_cast<int>(std::lround(sd));
        d.text = FormatFixed(100 - sd, 5, 1);
    } else {
        d.barPercent = 0;
        d.text = "0.0";
    }
    return d;
}

QualityDisplay EmptyQualityDisplay() {
    QualityDisplay d;
    d.text = "0.0";
    d.displayColour = kDisplayGreen;
    d.barColour = kBarGreen;
    return d;
}

std::vector<std::string> FinishedLampCommands(QualityColour colour) {
    switch (colour) {
        case QualityColour::kGreen:
            return {"F00FF", "C0000"};
        case QualityColour::kYellow:
            return {"F00FF", "C00FF"};
        case QualityColour::kRed:
            break;
    }
    return {"F0000", "C00FF"};
}

TickSchedule::TickSchedule(int pointMs, Sound sound)
    : pointMs_(pointMs), sound_(sound), ticks_(pointMs / kTickMs) {}

std::optional<ToneKind> TickSchedule::StartTone() const {
    if ((sound_ == Sound::kStandard && pointMs_ % kTickMs > 200) || sound_ == Sound::kSingle) {
        return ToneKind::kEarlyTick;
    }
    return std::nullopt;
}

std::optional<ToneKind> TickSchedule::Due(int remainingMs) {
    if (ticks_ < 0 || remainingMs > ticks_ * kTickMs) return std::nullopt;
    --ticks_;
    if (sound_ != Sound::kStandard) return std::nullopt;
    return ticks_ < 4 ? ToneKind::kLateTick : ToneKind::kEarlyTick;
}

std::vector<ToneKind> CompletionTones(Sound sound, bool lastPosition) {
    switch (sound) {
        case Sound::kStandard:
            return {lastPosition ? ToneKind::kLastPointMeasured : ToneKind::kPointMeasured};
        case Sound::kSingle:
            if (lastPosition) return {ToneKind::kLateTick, ToneKind::kPointMeasured};
            return {ToneKind::kLateTick};
        case Sound::kMute:
            break;
    }
    return {};
}

std::string FormatSeconds(double seconds) { return FormatFixed(seconds, 5, 1); }
std::string FormatMicroAmps(double microAmps) { return FormatFixed(microAmps, 5, 1); }
std::string FormatCountdown(double seconds) { return FormatFixed(seconds, 1, 1) + " Sec"; }
std::string FormatAverage(double value) { return FormatFixed(value, 3, 1); }
std::string FormatTimeSetting(int ms) { return FormatFixed(ms / 1000.0, 2, 1); }
std::string FormatSensitivity(double microAmps) { return FormatFixed(microAmps, 1, 1); }

std::string GridValueText(double value) {
    if (value == 0) return {};
    return FormatFixed(value, 3, 0);
}

std::string GridQualityText(double score) {
    if (!(score > 0)) return "0.0";
    return FormatFixed(score, 3, 1);
}

Colour GridQualityColour(double score) {
    if (score < 60) return kRed;
    if (score < 80) return kOlive;
    return kGridGreen;
}

std::optional<double> AverageOfMeasured(const std::array<double, 24>& values) {
    double sum = 0;
    int n = 0;
    for (double v : values) {
        if (v > 0) {
            sum += v;
            ++n;
        }
    }
    if (n == 0) return std::nullopt;
    return sum / n;
}

std::optional<double> AverageQuality(const std::array<double, 24>& values,
                                     const std::array<double, 24>& scores) {
    double sum = 0;
    int n = 0;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (values[i] == 0) continue;
        sum += scores[i] > 0 ? scores[i] : 0.0;
        ++n;
    }
    if (n == 0) return std::nullopt;
    return sum / n;
}

int TimeBarPercent(uint32_t elapsedMs, int pointMs) {
    const int step = std::max(1, pointMs / 100);
    return static_cast<int>(std::min<uint32_t>(elapsedMs / static_cast<uint32_t>(step), 100));
}

int ShareOf200Percent(double microAmps) {
    return std::clamp(static_cast<int>(std::lround(microAmps / 200.0 * 100.0)), 0, 100);
}

}  // namespace olva::measuring
