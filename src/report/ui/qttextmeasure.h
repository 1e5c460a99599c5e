#pragma once
// The toolkit's text engine measuring for a printer: widths, heights and the line
// breaking of a word-wrapping text box, in the device units of a paint device.

#include <QFont>
#include <QFontMetrics>
#include <map>
#include <tuple>

#include "report/recordedpages.h"

class QPaintDevice;

namespace olva {

// The report's named fonts (Tahoma, Times New Roman) are drawn in a font that holds
// Chinese. Called before any report font is made; calling it again does nothing.
void UseReportFonts();

class QtTextMeasure final : public TextMeasure {
public:
    // The device must outlive the measure.
    explicit QtTextMeasure(QPaintDevice& device);

    int TextWidth(const Font& font, const std::string& utf8) override;
    int TextHeight(const Font& font) override;
    std::vector<std::string> BreakLines(const Font& font, const std::string& paragraph,
                                        int width) override;

private:
    struct Entry {
        QFont font;
        QFontMetrics metrics;
    };
    const Entry& EntryOf(const Font& font);

    QPaintDevice& device_;
    std::map<std::tuple<std::string, double, bool>, Entry> fonts_;
};

}  // namespace olva
