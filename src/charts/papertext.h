#pragma once
// Text colours on white paper: the two yellows of the levels can hardly be read as text,
// so text in them is printed in a darker shade of the same hue (contrast above 4.5 against
// white); filled areas keep their colour.

#include "charts/colour.h"

namespace olva {

namespace colours {
inline constexpr Rgb kAmberText{126, 107, 2};
inline constexpr Rgb kAttentionText{120, 115, 10};
}  // namespace colours

// The colour a text of colour c is printed in: the yellows in their darker shade, every
// other colour itself.
constexpr Rgb PaperTextColour(Rgb c) {
    if (c == colours::kAmber) return colours::kAmberText;
    if (c == colours::kAttention) return colours::kAttentionText;
    return c;
}

}  // namespace olva
