#pragma once
// Button captions that several windows show, each written once. A window whose buttons
// are wider than the caption pads it with spaces on either side (Padded) and keeps the
// words the same.

#include <QString>

namespace olva {

inline constexpr char kLeaveCaption[] = "离  开";
inline constexpr char kGiveUpCaption[] = "放  弃";
inline constexpr char kLoadCaption[] = "载入资料";
inline constexpr char kPrintCaption[] = "列  印";
inline constexpr char kPdfCaption[] = "输出PDF";
inline constexpr char kPrintSetupCaption[] = "列印设定";

// The caption with `before` spaces in front of it and `after` spaces behind it.
inline QString Padded(const char* caption, int before, int after) {
    return QString(before, QLatin1Char(' ')) + QString::fromUtf8(caption) +
           QString(after, QLatin1Char(' '));
}

}  // namespace olva
