#include "app/shell/traynotifier.h"

#include <QSystemTrayIcon>

#include "app/shell/artwork.h"

namespace olva {

TrayNotifier::TrayNotifier(bool useTray, QObject* parent) : QObject(parent) {
    if (useTray && QSystemTrayIcon::isSystemTrayAvailable()) {
        tray_ = std::make_unique<QSystemTrayIcon>(TrayIcon(false));
    }
}

TrayNotifier::~TrayNotifier() = default;

void TrayNotifier::Show() {
    if (tray_) tray_->show();
}

void TrayNotifier::Hide() {
    if (tray_) tray_->hide();
}

void TrayNotifier::ShowBalloon(BalloonIcon icon, const std::string& title, const std::string& text,
                               int timeoutMs) {
    const QString qtitle = QString::fromStdString(title);
    const QString qtext = QString::fromStdString(text);
    lastBalloon_ = qtext;
    if (tray_ && tray_->isVisible() && QSystemTrayIcon::supportsMessages()) {
        tray_->showMessage(qtitle, qtext,
                           icon == BalloonIcon::kError ? QSystemTrayIcon::Critical
                                                       : QSystemTrayIcon::Information,
                           timeoutMs);
        return;
    }
    if (sink_) sink_(qtitle + QStringLiteral(": ") + qtext, timeoutMs);
}

void TrayNotifier::HideBalloon() {
    lastBalloon_.clear();
    // Qt cannot withdraw a tray balloon; showing an empty one would flash, so the tray
    // balloon simply runs out. The status-bar notice is cleared at once.
    if (sink_ && !(tray_ && tray_->isVisible())) sink_(QString(), 0);
}

void TrayNotifier::SetTrayState(bool online, const std::string& hint) {
    online_ = online;
    hint_ = QString::fromStdString(hint);
    if (tray_) {
        tray_->setIcon(TrayIcon(online));
        tray_->setToolTip(hint_);
    }
    emit StateChanged(online);
}

}  // namespace olva
