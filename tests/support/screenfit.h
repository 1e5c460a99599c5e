#pragma once
// The screen-fit check of the window tests: a window shown on the offscreen screen (its size
// chosen by the test's platform configuration, see screen-*.json) must lie within the
// screen's free area, and every control it shows must lie inside the visible part of the
// window, or inside a scroll area that can scroll to it. Every page of every tab widget and
// stacked widget is looked at in turn. With OLVA_SHOTS_DIR set, a picture of the screen
// (or of the window where the platform has no screen to grab) is saved there for each page,
// named by the window's title, the screen's size and the page.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStringList>
#include <QTabWidget>
#include <QTextEdit>
#include <QWidget>

namespace olva::test {

// How a control is named in a failure: its class, object name and text.
inline QString ControlName(const QWidget* w) {
    QString name = QString::fromLatin1(w->metaObject()->className());
    if (!w->objectName().isEmpty()) name += " " + w->objectName();
    if (const auto* b = qobject_cast<const QAbstractButton*>(w)) name += " \"" + b->text() + "\"";
    if (!w->toolTip().isEmpty()) name += " (" + w->toolTip() + ")";
    return name;
}

// Controls the user must be able to reach whole; views and text areas scroll their own
// content and need only a usable part of themselves in sight.
inline bool MustBeWhole(const QWidget* w) {
    return qobject_cast<const QAbstractButton*>(w) != nullptr ||
           qobject_cast<const QLineEdit*>(w) != nullptr ||
           qobject_cast<const QComboBox*>(w) != nullptr ||
           qobject_cast<const QAbstractSpinBox*>(w) != nullptr;
}
inline bool IsScrollingView(const QWidget* w) {
    return qobject_cast<const QAbstractItemView*>(w) != nullptr ||
           qobject_cast<const QTextEdit*>(w) != nullptr ||
           qobject_cast<const QPlainTextEdit*>(w) != nullptr;
}

// How much of `w` the user can see or scroll to: `w` cut by every ancestor up to the window.
// The content of a scroll area counts as far as it lies inside the content (it can be
// scrolled into sight), provided the scroll area's viewport is itself in sight.
inline QSize ReachableSize(const QWidget* w, const QWidget* window) {
    QRect part = w->rect();
    const QWidget* child = w;
    for (const QWidget* parent = w->parentWidget(); child != window && parent != nullptr;
         parent = parent->parentWidget()) {
        const auto* area = qobject_cast<const QScrollArea*>(parent->parentWidget());
        part.translate(child->pos());
        if (area != nullptr && parent == area->viewport() && child == area->widget()) {
            const QSize viewport = ReachableSize(area->viewport(), window);
            return viewport.width() >= 40 && viewport.height() >= 24 ? part.size() : QSize();
        }
        part &= parent->rect();
        child = parent;
    }
    return part.size();
}

inline void SaveFitShot(QWidget& window, const QString& page) {
    const QString dir = qEnvironmentVariable("OLVA_SHOTS_DIR");
    if (dir.isEmpty()) return;
    QDir().mkpath(dir);
    QApplication::processEvents();
    const QSize screen = window.screen()->size();
    QPixmap shot;
    if (QGuiApplication::platformName() != "offscreen") shot = window.screen()->grabWindow(0);
    if (shot.isNull()) shot = window.grab();
    QString name = window.windowTitle().simplified().replace(' ', '_').replace('/', '_');
    if (name.isEmpty()) name = QString::fromLatin1(window.metaObject()->className());
    shot.save(QString("%1/%2_%3x%4%5.png")
                  .arg(dir, name)
                  .arg(screen.width())
                  .arg(screen.height())
                  .arg(page.isEmpty() ? QString() : "_" + page));
}

// What is wrong with the controls shown now.
inline QStringList ControlProblems(QWidget& window) {
    QStringList problems;
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (!w->isVisibleTo(&window)) continue;
        const bool whole = MustBeWhole(w);
        if (!whole && !IsScrollingView(w)) continue;
        // A control inside a view (a cell editor, a header button) moves with the view.
        bool insideView = false;
        for (QWidget* p = w->parentWidget(); p != nullptr && p != &window; p = p->parentWidget())
            insideView = insideView || IsScrollingView(p);
        if (insideView) continue;
        const QSize part = ReachableSize(w, &window);
        if (whole ? part != w->size() : part.width() < 40 || part.height() < 24) {
            problems << QString("%1 at %2,%3 %4x%5 shows %6x%7")
                            .arg(ControlName(w))
                            .arg(w->mapTo(&window, QPoint()).x())
                            .arg(w->mapTo(&window, QPoint()).y())
                            .arg(w->width())
                            .arg(w->height())
                            .arg(part.width())
                            .arg(part.height());
        }
    }
    return problems;
}

// Shows `window`, checks it fits the screen and that every control of every page can be
// reached; returns the problems found (none: it fits).
inline QStringList FitProblems(QWidget& window) {
    window.show();
    QApplication::processEvents();
    QStringList problems;
    const QRect free = window.screen()->availableGeometry();
    if (!free.contains(window.frameGeometry())) {
        problems << QString("window %1x%2 at %3,%4 (frame %5x%6) outside the free area %7x%8")
                        .arg(window.width())
                        .arg(window.height())
                        .arg(window.frameGeometry().x())
                        .arg(window.frameGeometry().y())
                        .arg(window.frameGeometry().width())
                        .arg(window.frameGeometry().height())
                        .arg(free.width())
                        .arg(free.height());
    }
    problems << ControlProblems(window);
    SaveFitShot(window, QString());
    for (QTabWidget* tabs : window.findChildren<QTabWidget*>()) {
        const int kept = tabs->currentIndex();
        for (int i = 0; i < tabs->count(); ++i) {
            if (i == kept || !tabs->isTabEnabled(i)) continue;
            tabs->setCurrentIndex(i);
            QApplication::processEvents();
            SaveFitShot(window, QString("page%1").arg(i + 1));
            for (const QString& p : ControlProblems(window))
                problems << QString("page \"%1\": %2").arg(tabs->tabText(i), p);
        }
        tabs->setCurrentIndex(kept);
    }
    for (QStackedWidget* stack : window.findChildren<QStackedWidget*>()) {
        if (qobject_cast<QTabWidget*>(stack->parentWidget()) != nullptr) continue;
        const int kept = stack->currentIndex();
        for (int i = 0; i < stack->count(); ++i) {
            if (i == kept) continue;
            stack->setCurrentIndex(i);
            QApplication::processEvents();
            for (const QString& p : ControlProblems(window))
                problems << QString("stacked page %1: %2").arg(i).arg(p);
        }
        stack->setCurrentIndex(kept);
    }
    problems.removeDuplicates();
    return problems;
}

}  // namespace olva::test

// Fails the test with the list of problems when `window` does not fit.
#define OLVA_VERIFY_FITS(window)                                                         \
    do {                                                                                 \
        const QStringList problems_ = ::olva::test::FitProblems(window);                 \
        QVERIFY2(problems_.isEmpty(), qPrintable(problems_.join("\n")));                 \
    } while (false)
