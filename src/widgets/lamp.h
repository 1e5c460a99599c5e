#pragma once
// The one round lamp of every window (the start-up status LED and stage lamps, the
// measuring window's status LED, the analysis window's low-energy lamp, the calibration
// and locator lamps): lit in a colour with a glassy highlight, grey when unlit; it may
// blink and may carry a short caption beneath.

#include <QColor>
#include <QString>
#include <QTimer>
#include <QWidget>

namespace olva {

class Lamp : public QWidget {
    Q_OBJECT
public:
    explicit Lamp(int diameter = 16, const QString& caption = {}, QWidget* parent = nullptr);

    // An invalid colour leaves the lamp unlit.
    void SetColour(const QColor& colour);
    QColor Colour() const { return colour_; }
    // A blinking lamp shows its dark look every other interval; stopping shows it lit.
    void SetBlinking(bool blinking, int intervalMs = 250);
    bool Blinking() const { return blink_.isActive(); }
    // The dark look of a blink: unlit grey, or (by default) the colour darkened.
    void SetBlinkDarkUnlit(bool unlit) { blinkDarkUnlit_ = unlit; }
    // Whether the lamp shows its colour at this moment.
    bool Lit() const { return colour_.isValid() && !(dark_ && blinkDarkUnlit_); }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int diameter_;
    QString caption_;
    QColor colour_;
    QTimer blink_;
    bool dark_ = false;
    bool blinkDarkUnlit_ = false;
};

}  // namespace olva
