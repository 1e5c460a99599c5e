#pragma once
// The pictures of the shot programs: a window shown, its events run, and its picture saved.

#include <QApplication>
#include <QString>
#include <QWidget>

namespace olva::test {

inline void SaveShot(QWidget& w, const QString& file) {
    w.show();
    QApplication::processEvents();
    w.grab().save(file);
}

}  // namespace olva::test
