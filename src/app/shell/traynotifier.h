#pragma once
// The tray icon with its online and offline images, hint and balloons. Where the desktop
// has no tray, balloons become a transient notice (the main window's status bar).

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

#include "device/notifier.h"

class QSystemTrayIcon;

namespace olva {

class TrayNotifier : public QObject, public Notifier {
    Q_OBJECT
public:
    using NoticeSink = std::function<void(const QString& text, int timeoutMs)>;

    // useTray false forces the notice fallback (tests); otherwise the tray is used when
    // the desktop offers one.
    explicit TrayNotifier(bool useTray = true, QObject* parent = nullptr);
    ~TrayNotifier() override;

    void SetNoticeSink(NoticeSink sink) { sink_ = std::move(sink); }
    void Show();
    void Hide();

    void ShowBalloon(BalloonIcon icon, const std::string& title, const std::string& text,
                     int timeoutMs) override;
    void HideBalloon() override;
    void SetTrayState(bool online, const std::string& hint) override;

    bool Online() const { return online_; }
    QString Hint() const { return hint_; }
    QString LastBalloon() const { return lastBalloon_; }
    bool UsesTray() const { return tray_ != nullptr; }

signals:
    // The instrument went online or offline (also where the desktop has no tray).
    void StateChanged(bool online);

private:
    std::unique_ptr<QSystemTrayIcon> tray_;
    NoticeSink sink_;
    bool online_ = false;
    QString hint_;
    QString lastBalloon_;
};

}  // namespace olva
