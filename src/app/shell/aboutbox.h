#pragma once
// The about box: version lines and what the program knows about the connected
// instrument, read afresh each time it is shown.

#include <QDialog>
#include <cstdint>
#include <functional>

#include "app/shell/fade.h"

class QLabel;

namespace olva {

struct AboutInstrumentInfo {
    QString serialNumber;     // read at connection
    QString hardwareVersion;  // read again now
    std::int64_t measurementCounter = 0;
};

class AboutBox : public QDialog {
    Q_OBJECT
public:
    static constexpr int kFadeOutMs = 500;

    explicit AboutBox(QWidget* parent = nullptr);

    void SetInfoSource(std::function<AboutInstrumentInfo()> source) { source_ = std::move(source); }
    // Opens the maker's web address when its line is clicked.
    void SetWebOpener(std::function<void(const QString&)> opener) { opener_ = std::move(opener); }
    void SetWebAddress(const QString& address);
    void SetFadeTiming(FadeTiming timing) { fadeTiming_ = std::move(timing); }

    QString SerialText() const;
    QString HardwareText() const;
    QString CounterText() const;

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Refresh();

    QLabel* serial_;
    QLabel* hardware_;
    QLabel* counter_;
    QLabel* web_;
    QString webAddress_;
    std::function<AboutInstrumentInfo()> source_;
    std::function<void(const QString&)> opener_;
    FadeTiming fadeTiming_;
    bool closing_ = false;
};

}  // namespace olva
