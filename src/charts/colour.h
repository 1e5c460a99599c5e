#pragma once
// Colours of the charts: the three state colours, the named colours and the grey that
// stands for a colour when a report is printed in monochrome.

#include <cstdint>

namespace olva {

struct Rgb {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    friend constexpr bool operator==(Rgb a, Rgb c) { return a.r == c.r && a.g == c.g && a.b == c.b; }
};

namespace colours {
// State colours: fixed for the whole run, no setting changes them.
inline constexpr Rgb kNormal{145, 255, 113};
inline constexpr Rgb kAttention{254, 249, 141};
inline constexpr Rgb kWarning{255, 70, 70};
// Autonomic balance chart: the highest and the lowest group.
inline constexpr Rgb kHighestGroup{62, 62, 255};
inline constexpr Rgb kLowestGroup{255, 146, 64};

inline constexpr Rgb kBlack{0, 0, 0};
inline constexpr Rgb kWhite{255, 255, 255};
inline constexpr Rgb kNavy{0, 0, 128};
inline constexpr Rgb kBlue{0, 0, 255};
inline constexpr Rgb kRed{255, 0, 0};
inline constexpr Rgb kGreen{0, 128, 0};
inline constexpr Rgb kOlive{128, 128, 0};
inline constexpr Rgb kMaroon{128, 0, 0};
inline constexpr Rgb kGrey{128, 128, 128};
inline constexpr Rgb kSilver{192, 192, 192};
inline constexpr Rgb kLightGrey{238, 238, 238};
inline constexpr Rgb kSignalYellow{255, 238, 0};
inline constexpr Rgb kYellow{255, 255, 0};
inline constexpr Rgb kLime{0, 255, 0};
inline constexpr Rgb kOrange{255, 128, 0};
inline constexpr Rgb kDiscBlue{221, 222, 255};
inline constexpr Rgb kValueGreen{53, 210, 45};
inline constexpr Rgb kAmber{251, 214, 4};
inline constexpr Rgb kHighlightOrange{233, 122, 22};
inline constexpr Rgb kArrowPink{255, 232, 232};
// The light red of the first series on the line-balance charts is the warning colour.
}  // namespace colours

// Colour of a -3..3 state (points, meridian means) or of a -2..2 state (sides, pairs,
// elements): 0 normal, +-1 attention, anything further warning.
constexpr Rgb StateColour(int state) {
    if (state == 0) return colours::kNormal;
    if (state == 1 || state == -1) return colours::kAttention;
    return colours::kWarning;
}

// Monochrome printing: the average of the three channels, never lighter than 112, so that
// black stays black and pale colours stay visible on paper.
constexpr Rgb MonochromeOf(Rgb c) {
    int grey = (c.r + c.g + c.b) / 3;
    if (grey > 112) grey = 112;
    auto v = static_cast<std::uint8_t>(grey);
    return Rgb{v, v, v};
}

}  // namespace olva
