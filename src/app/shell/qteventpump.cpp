#include "app/shell/qteventpump.h"

#include <QCoreApplication>
#include <thread>

namespace olva {

QtEventPump::QtEventPump(HidPlatform& platform, QObject* parent)
    : QObject(parent), platform_(platform) {
    connect(&idle_, &QTimer::timeout, this, [this] { platform_.Poll(); });
}

void QtEventPump::ProcessEvents() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    platform_.Poll();
    // Waits spin on this call; giving up the time slice keeps the reader thread going.
    std::this_thread::yield();
}

void QtEventPump::Wake() {
    QMetaObject::invokeMethod(this, [this] { platform_.Poll(); }, Qt::QueuedConnection);
}

void QtEventPump::StartIdlePolling(int intervalMs) { idle_.start(intervalMs); }

}  // namespace olva
