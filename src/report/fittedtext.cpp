#include "report/fittedtext.h"

namespace olva {

std::string FittedText(ChartCanvas& canvas, const std::string& text, int width) {
    if (canvas.TextWidth(text) <= width) return text;
    std::string shortened = text;
    while (!shortened.empty()) {
        // Drop one whole UTF-8 character from the end.
        std::size_t cut = shortened.size() - 1;
        while (cut > 0 && (static_cast<unsigned char>(shortened[cut]) & 0xC0) == 0x80) --cut;
        shortened.resize(cut);
        if (canvas.TextWidth(shortened + "…") <= width) break;
    }
    return shortened + "…";
}

}  // namespace olva
