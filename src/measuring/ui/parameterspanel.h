#pragma once
// The times of the programme (LDS, DSS) and the measuring sensitivity, with their
// spinners, and the picture of the measuring potential.

#include <QTimer>
#include <QWidget>

#include "measuring/measuringparameters.h"

class QLabel;
class QSlider;
class QSpinBox;

namespace olva::measuring {

// The animation image of the potential: a pulsing bolt, blue for the standard and red
// for the high potential. It looks like a button, so it acts as one: a click asks for the
// potential's menu.
class PotentialBadge : public QWidget {
    Q_OBJECT
public:
    explicit PotentialBadge(QWidget* parent = nullptr);
    void SetHigh(bool high);
    bool High() const { return high_; }
    QSize sizeHint() const override { return {150, 46}; }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool high_ = false;
    int phase_ = 0;
    QTimer pulse_;
};

class ParametersPanel : public QWidget {
    Q_OBJECT
public:
    explicit ParametersPanel(QWidget* parent = nullptr);

    // Spinners and displays from the parameters; the time spinners are enabled only when
    // `timesEditable` (a user-defined programme while no run goes on).
    void Show(const MeasuringParameters& parameters);
    void SetTimesEditable(bool editable);

    QSpinBox* LdsSpinner() const { return lds_; }
    QSpinBox* DssSpinner() const { return dss_; }
    QSpinBox* SensitivitySpinner() const { return sensitivity_; }
    QSlider* SensitivitySlider() const { return slider_; }
    QLabel* LdsDisplay() const { return ldsDisplay_; }
    QLabel* DssDisplay() const { return dssDisplay_; }
    QLabel* SensitivityDisplay() const { return sensitivityDisplay_; }

signals:
    void LdsChanged(int ms);
    void DssChanged(int ms);
    void SensitivityChanged(double microAmps);

private:
    void ShowTimes(int ldsMs, int dssMs, bool user);

    QSpinBox* lds_;
    QSpinBox* dss_;
    QSpinBox* sensitivity_;
    QSlider* slider_;
    QLabel* ldsDisplay_;
    QLabel* dssDisplay_;
    QLabel* sensitivityDisplay_;
    bool user_ = false;
    bool updating_ = false;
};

}  // namespace olva::measuring
