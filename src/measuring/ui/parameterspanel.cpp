#include "measuring/ui/parameterspanel.h"

#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QSlider>
#include <QSpinBox>

#include "measuring/measuringrules.h"

namespace olva::measuring {
namespace {

QLabel* Display(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setAlignment(Qt::AlignCenter);
    label->setFixedSize(52, 24);
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setPixelSize(16);
    font.setBold(true);
    label->setFont(font);
    return label;
}

void PaintDisplay(QLabel* display, const char* colour) {
    display->setStyleSheet(QStringLiteral("QLabel { background: #101418; color: %1; "
                                          "border: 2px inset #5a6470; }")
                               .arg(QLatin1String(colour)));
}

}  // namespace

PotentialBadge::PotentialBadge(QWidget* parent) : QWidget(parent) {
    setMinimumSize(150, 46);
    setCursor(Qt::PointingHandCursor);
    setToolTip(QStringLiteral("按一下选择检测电位（同【检测电位】选单）"));
    pulse_.setInterval(250);
    connect(&pulse_, &QTimer::timeout, this, [this] {
        phase_ = (phase_ + 1) % 4;
        update();
    });
    pulse_.start();
}

void PotentialBadge::SetHigh(bool high) {
    high_ = high;
    update();
}

void PotentialBadge::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor base = high_ ? QColor(220, 30, 30) : QColor(30, 90, 220);
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    QLinearGradient back(box.topLeft(), box.bottomLeft());
    back.setColorAt(0, base.lighter(185));
    back.setColorAt(1, base.lighter(150));
    p.setPen(QPen(base.darker(130), 1.2));
    p.setBrush(back);
    p.drawRoundedRect(box, 6, 6);
    // A bolt with rings that widen in turn.
    const QPointF centre(box.left() + 24, box.center().y());
    for (int ring = 0; ring < 2; ++ring) {
        const double r = 8 + ((phase_ + ring * 2) % 4) * 3.2;
        QColor c = base;
        c.setAlpha(200 - ((phase_ + ring * 2) % 4) * 45);
        p.setPen(QPen(c, 1.6));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(centre, r, r);
    }
    QPainterPath bolt;
    bolt.moveTo(centre + QPointF(2, -11));
    bolt.lineTo(centre + QPointF(-6, 2));
    bolt.lineTo(centre + QPointF(-0.5, 2));
    bolt.lineTo(centre + QPointF(-3, 11));
    bolt.lineTo(centre + QPointF(6, -2));
    bolt.lineTo(centre + QPointF(0.5, -2));
    bolt.closeSubpath();
    p.setPen(QPen(base.darker(160), 1));
    p.setBrush(QColor(255, 214, 0));
    p.drawPath(bolt);
    QFont font = p.font();
    font.setBold(true);
    font.setPointSize(font.pointSize() + 1);
    p.setFont(font);
    p.setPen(base.darker(170));
    p.drawText(box.adjusted(46, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft,
               high_ ? QStringLiteral("高电位") : QStringLiteral("标准电位"));
}

void PotentialBadge::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        emit clicked();
    }
}

ParametersPanel::ParametersPanel(QWidget* parent) : QWidget(parent) {
    lds_ = new QSpinBox(this);
    lds_->setRange(5, 100);
    dss_ = new QSpinBox(this);
    dss_->setRange(1, 100);
    sensitivity_ = new QSpinBox(this);
    sensitivity_->setRange(1, 50);
    slider_ = new QSlider(Qt::Horizontal, this);
    slider_->setRange(1, 50);
    slider_->setMinimumWidth(140);
    ldsDisplay_ = Display(this);
    dssDisplay_ = Display(this);
    sensitivityDisplay_ = Display(this);
    PaintDisplay(sensitivityDisplay_, "#39ff14");

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(6);
    grid->addWidget(new QLabel(QStringLiteral("LDS:"), this), 0, 0);
    grid->addWidget(ldsDisplay_, 0, 1);
    grid->addWidget(lds_, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("DSS:"), this), 0, 3);
    grid->addWidget(dssDisplay_, 0, 4);
    grid->addWidget(dss_, 0, 5);
    grid->addWidget(new QLabel(QStringLiteral("测量灵敏度"), this), 1, 0);
    grid->addWidget(sensitivityDisplay_, 1, 1);
    grid->addWidget(sensitivity_, 1, 2);
    grid->addWidget(slider_, 1, 3, 1, 2);
    auto* note = new QLabel(QStringLiteral("default (1.0)"), this);
    note->setStyleSheet(QStringLiteral("QLabel { color: #606060; }"));
    grid->addWidget(note, 1, 5);
    grid->setColumnStretch(6, 1);

    connect(lds_, &QSpinBox::valueChanged, this, [this](int v) {
        if (updating_) return;
        ShowTimes(v * 100, dss_->value() * 100, user_);
        emit LdsChanged(v * 100);
    });
    connect(dss_, &QSpinBox::valueChanged, this, [this](int v) {
        if (updating_) return;
        ShowTimes(lds_->value() * 100, v * 100, user_);
        emit DssChanged(v * 100);
    });
    auto sensitivityMoved = [this](int v) {
        if (updating_) return;
        updating_ = true;
        sensitivity_->setValue(v);
        slider_->setValue(v);
        updating_ = false;
        sensitivityDisplay_->setText(QString::fromStdString(FormatSensitivity(v / 10.0)));
        emit SensitivityChanged(v / 10.0);
    };
    connect(sensitivity_, &QSpinBox::valueChanged, this, sensitivityMoved);
    connect(slider_, &QSlider::valueChanged, this, sensitivityMoved);
}

void ParametersPanel::ShowTimes(int ldsMs, int dssMs, bool user) {
    ldsDisplay_->setText(QString::fromStdString(FormatTimeSetting(user ? ldsMs : kPresetLdsMs)));
    dssDisplay_->setText(QString::fromStdString(FormatTimeSetting(user ? dssMs : kPresetDssMs)));
    PaintDisplay(ldsDisplay_, user ? "#39ff14" : "#ffff00");
    PaintDisplay(dssDisplay_, user ? "#39ff14" : "#ffff00");
}

void ParametersPanel::Show(const MeasuringParameters& p) {
    updating_ = true;
    user_ = p.userProgramme;
    lds_->setValue(LdsSpinnerFromMs(p.ldsMs));
    dss_->setValue(DssSpinnerFromMs(p.dssMs));
    const int s = SensitivitySpinnerFrom(p.sensitivityMicroAmps);
    sensitivity_->setValue(s);
    slider_->setValue(s);
    updating_ = false;
    ShowTimes(p.ldsMs, p.dssMs, p.userProgramme);
    sensitivityDisplay_->setText(QString::fromStdString(FormatSensitivity(s / 10.0)));
}

void ParametersPanel::SetTimesEditable(bool editable) {
    lds_->setEnabled(editable);
    dss_->setEnabled(editable);
}

}  // namespace olva::measuring
