#pragma once
// The small round indicators of the start-up status window: the blinking status LED and
// the seven stage lamps.

#include <QColor>
#include <QTimer>
#include <QWidget>

namespace olva {

// A round lamp drawn with a glassy highlight; an unlit lamp is grey.
class RoundLamp : public QWidget {
    Q_OBJECT
public:
    explicit RoundLamp(int diameter, QWidget* parent = nullptr);
    void SetColour(const QColor& colour);  // invalid colour = unlit
    QColor Colour() const { return colour_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool dimmed_ = false;

private:
    QColor colour_;
    int diameter_;
};

// The status LED blinks while the start-up check runs and stops when the window closes.
class StatusLed : public RoundLamp {
    Q_OBJECT
public:
    explicit StatusLed(QWidget* parent = nullptr);
    void SetBlinking(bool blinking);
    bool Blinking() const { return blink_.isActive(); }

private:
    QTimer blink_;
};

}  // namespace olva
