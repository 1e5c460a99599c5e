#pragma once
// The small indicators of the analysis window: a level bar and a lamp.

#include <QColor>
#include <QWidget>

namespace olva {

// A horizontal bar filled to value / maximum in its colour.
class LevelBar : public QWidget {
    Q_OBJECT
public:
    explicit LevelBar(QWidget* parent = nullptr);
    void SetValue(int value, int maximum, const QColor& colour);
    int Value() const { return value_; }
    int Maximum() const { return maximum_; }
    QColor Colour() const { return colour_; }
    QSize sizeHint() const override { return {120, 16}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int value_ = 0;
    int maximum_ = 1;
    QColor colour_;
};

// A round lamp, lit red or dark.
class Lamp : public QWidget {
    Q_OBJECT
public:
    explicit Lamp(QWidget* parent = nullptr);
    void SetLit(bool lit);
    bool Lit() const { return lit_; }
    QSize sizeHint() const override { return {20, 20}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool lit_ = false;
};

}  // namespace olva
