#pragma once
// The one horizontal bar of every window, filled to value / maximum in its colour: the
// measuring window's meters (dark, with a gradient) and the analysis window's level bars
// (light).

#include <QColor>
#include <QWidget>

namespace olva {

class Bar : public QWidget {
    Q_OBJECT
public:
    enum class Look { kMeter, kLevel };

    Bar(Look look, const QColor& colour, QWidget* parent = nullptr);

    // Clamped to 0 ... maximum (a maximum below 1 counts as 1).
    void SetValue(int value, int maximum);
    void SetPercent(int percent) { SetValue(percent, 100); }
    void SetColour(const QColor& colour);
    int Value() const { return value_; }
    int Maximum() const { return maximum_; }
    int Percent() const { return value_ * 100 / maximum_; }
    QColor Colour() const { return colour_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Look look_;
    QColor colour_;
    int value_ = 0;
    int maximum_ = 1;
};

}  // namespace olva
