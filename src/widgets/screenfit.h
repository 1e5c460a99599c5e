#pragma once
// Windows on small screens: a window takes the size it was designed for where the screen
// has room for it and is cut down to the screen's free area (the screen less its taskbars)
// where it has not; pages larger than that scroll, and the button row below them stays put.

#include <QSize>

class QScrollArea;
class QWidget;

namespace olva {

// The free area of the screen `window` opens on, less room for the frame and title bar the
// window system adds (not known before the window is first shown).
QSize ScreenRoom(const QWidget& window);

// Resizes `window` to `designed`, cut down to the screen's room but not below a minimum size
// the window set itself. The window's layout still holds it at its minimum size: pages larger
// than the room go into scroll areas (ScrollingPage).
void FitToScreen(QWidget& window, QSize designed);

// Puts `page` into a frameless scroll area that gives it all the room it has and shows
// scroll bars only when the page's minimum size does not fit. Returns the scroll area,
// which takes the page's place (the caller adds it where the page would have gone).
QScrollArea* ScrollingPage(QWidget* page, QWidget* parent = nullptr);

}  // namespace olva
