#pragma once
// Line breaking for the message window. Qt's own wrapping fills each line to the edge, so a
// Chinese sentence is often split a character before its comma. Here lines end at
// punctuation, a blank or before an opening bracket where that adds no line and leaves no
// line half empty; otherwise between two Chinese characters; never inside a Latin word or
// a number unless the word alone is wider than a line.

#include <QString>
#include <QStringList>
#include <functional>

namespace olva {

// The width of a text in pixels.
using TextWidthFn = std::function<int(const QString&)>;

// The lines of `text` for lines `widthPx` wide. Line breaks in the text are kept; blanks
// where a line was broken are dropped.
QStringList WrapMessageText(const QString& text, int widthPx, const TextWidthFn& widthOf);

// The width of the widest run of the text that has no place to break (a long number,
// a file path), for a window that grows to hold it.
int WidestUnbreakableRun(const QString& text, const TextWidthFn& widthOf);

}  // namespace olva
