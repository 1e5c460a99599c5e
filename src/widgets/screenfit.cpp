#include "widgets/screenfit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QWidget>

namespace olva {
namespace {

// Mostly the title bar; side borders are thin.
constexpr QSize kWindowFrameAllowance{6, 40};

QScreen* ScreenOf(const QWidget& window) {
    if (QScreen* s = window.screen()) return s;
    return QGuiApplication::primaryScreen();
}

}  // namespace

QSize ScreenRoom(const QWidget& window) {
    const QScreen* screen = ScreenOf(window);
    if (screen == nullptr) return QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    const QSize free = screen->availableGeometry().size() - kWindowFrameAllowance;
    return free.expandedTo(QSize(320, 240));
}

void FitToScreen(QWidget& window, QSize designed) {
    // The window's layout still holds it at its minimum size: pages larger than the room
    // are put into scroll areas (ScrollingPage) so that the minimum stays within it.
    // A minimum the window sets itself (a width it keeps whatever it shows) still holds.
    window.resize(designed.boundedTo(ScreenRoom(window)).expandedTo(window.minimumSize()));
}

QScrollArea* ScrollingPage(QWidget* page, QWidget* parent) {
    auto* area = new QScrollArea(parent);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area->setWidget(page);
    return area;
}

}  // namespace olva
