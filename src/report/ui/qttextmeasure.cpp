#include "report/ui/qttextmeasure.h"

#include <QPaintDevice>
#include <QTextLayout>

#include "widgets/qtformat.h"

namespace olva {

void UseReportFonts() {
    static const bool done = [] {
        const QStringList chinese{"WenQuanYi Micro Hei", "Noto Sans CJK SC", "Microsoft YaHei",
                                  "SimSun"};
        QFont::insertSubstitutions("Tahoma", chinese);
        QFont::insertSubstitutions("Times New Roman", chinese);
        return true;
    }();
    (void)done;
}

QtTextMeasure::QtTextMeasure(QPaintDevice& device) : device_(device) { UseReportFonts(); }

// The font made the way the page's canvas makes it, resolved for the device.
const QtTextMeasure::Entry& QtTextMeasure::EntryOf(const Font& font) {
    const auto key = std::make_tuple(font.name, font.pointSize, font.bold);
    auto it = fonts_.find(key);
    if (it == fonts_.end()) {
        QFont f(QString::fromStdString(font.name));
        f.setPointSizeF(font.pointSize > 0 ? font.pointSize : 8);
        f.setBold(font.bold);
        QFont resolved(f, &device_);
        it = fonts_.emplace(key, Entry{resolved, QFontMetrics(resolved, &device_)}).first;
    }
    return it->second;
}

int QtTextMeasure::TextWidth(const Font& font, const std::string& utf8) {
    return EntryOf(font).metrics.horizontalAdvance(Q(utf8));
}

int QtTextMeasure::TextHeight(const Font& font) { return EntryOf(font).metrics.height(); }

std::vector<std::string> QtTextMeasure::BreakLines(const Font& font, const std::string& paragraph,
                                                   int width) {
    const QString text = Q(paragraph);
    if (text.isEmpty()) return {std::string()};
    QTextLayout layout(text, EntryOf(font).font, &device_);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    std::vector<std::string> lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        QString piece = text.mid(line.textStart(), line.textLength());
        while (!piece.isEmpty() && piece.back().isSpace()) piece.chop(1);
        lines.push_back(piece.toStdString());
    }
    layout.endLayout();
    if (lines.empty()) lines.emplace_back();
    return lines;
}

}  // namespace olva
