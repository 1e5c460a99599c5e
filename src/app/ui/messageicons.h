#pragma once
// The three icons of the message window, drawn in code: inquiry (kinds 1 and 4, a blue
// disc with a question mark), attention (kinds 2 and 5, a yellow warning triangle) and
// important (kinds 3 and 6, a blue badge with an exclamation mark: also used for good news).

#include <QPixmap>

namespace olva {

enum class MessageIconGroup { kInquiry, kAttention, kImportant };

MessageIconGroup IconGroupForKind(int kind);

// A square icon of side sizePx (device independent pixels) at the given pixel ratio.
QPixmap DrawMessageIcon(MessageIconGroup group, int sizePx, qreal devicePixelRatio = 1.0);

}  // namespace olva
