#include "app/shell/instrumentcheckwindow.h"

#include <algorithm>

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

#include "app/shell/artwork.h"
#include "widgets/lamp.h"

namespace olva {
namespace {

QColor LedQColour(LedColour colour) {
    switch (colour) {
        case LedColour::kRed: return QColor(230, 30, 30);
        case LedColour::kGreen: return QColor(30, 210, 60);
        case LedColour::kYellow: return QColor(250, 210, 20);
    }
    return {};
}

QColor LampQColour(LampLight light) {
    switch (light) {
        case LampLight::kOff: return {};
        case LampLight::kYellow: return QColor(250, 210, 20);
        case LampLight::kGreen: return QColor(30, 210, 60);
    }
    return {};
}

QLineEdit* ValueField() {
    auto* field = new QLineEdit;
    field->setReadOnly(true);
    field->setFocusPolicy(Qt::NoFocus);
    field->setMinimumWidth(220);
    return field;
}

}  // namespace

InstrumentCheckWindow::InstrumentCheckWindow(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), fadeTiming_(RealFadeTiming()) {
    setModal(true);
    setObjectName("InstrumentCheck");

    auto* banner = new QHBoxLayout;
    auto* icon = new QLabel;
    icon->setPixmap(ProgramPixmap(48));
    auto* title = new QLabel(QStringLiteral("<b style='font-size:16pt'>O.L.V.A. Professional</b><br>"
                                            "经络能量分析系统  系统启动检测"));
    banner->addWidget(icon);
    banner->addWidget(title, 1);

    auto* grid = new QGridLayout;
    ledWidget_ = new olva::Lamp(16);
    model_ = ValueField();
    serial_ = ValueField();
    hardware_ = ValueField();
    grid->addWidget(new QLabel("USB Status:"), 0, 0);
    grid->addWidget(ledWidget_, 0, 1, Qt::AlignLeft);
    grid->addWidget(new QLabel("Device Mdl:"), 1, 0);
    grid->addWidget(model_, 1, 1);
    grid->addWidget(new QLabel("Serial Num:"), 2, 0);
    grid->addWidget(serial_, 2, 1);
    grid->addWidget(new QLabel("Hardware Ver:"), 3, 0);
    grid->addWidget(hardware_, 3, 1);

    auto* lampRow = new QHBoxLayout;
    lampRow->addStretch();
    for (int i = 0; i < kLampCount; ++i) {
        auto* column = new QVBoxLayout;
        lampWidgets_[i] = new olva::Lamp(14);
        auto* number = new QLabel(QString::number(i + 1));
        number->setAlignment(Qt::AlignCenter);
        column->addWidget(lampWidgets_[i], 0, Qt::AlignHCenter);
        column->addWidget(number);
        lampRow->addLayout(column);
        lamps_[i] = LampLight::kOff;
    }
    lampRow->addStretch();

    auto* barRow = new QHBoxLayout;
    caption_ = new QLabel("Progress:");
    progress_ = new QProgressBar;
    progress_->setRange(0, 100);
    progress_->setValue(0);
    barRow->addWidget(caption_);
    barRow->addWidget(progress_, 1);

    status_ = new QLabel("Environment Setup. Please Wait....");
    status_->setFrameShape(QFrame::StyledPanel);
    status_->setFrameShadow(QFrame::Sunken);
    status_->setWordWrap(true);
    status_->setMinimumHeight(40);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 14, 18, 14);
    layout->addLayout(banner);
    layout->addLayout(grid);
    layout->addLayout(lampRow);
    layout->addLayout(barRow);
    layout->addWidget(status_);
    setFixedWidth(440);
    SetLed(LedColour::kRed);
}

void InstrumentCheckWindow::SetLed(LedColour colour) {
    led_ = colour;
    ledWidget_->SetColour(LedQColour(colour));
}

void InstrumentCheckWindow::SetProgress(int percent) { progress_->setValue(std::clamp(percent, 0, 100)); }

void InstrumentCheckWindow::SetLamp(int lamp, LampLight light) {
    if (lamp < 1 || lamp > kLampCount) return;
    lamps_[lamp - 1] = light;
    lampWidgets_[lamp - 1]->SetColour(LampQColour(light));
}

void InstrumentCheckWindow::SetFields(const QString& model, const QString& serial,
                                      const QString& hardware) {
    model_->setText(model);
    serial_->setText(serial);
    hardware_->setText(hardware);
}

void InstrumentCheckWindow::SetStatusLine(const QString& text) { status_->setText(text); }
void InstrumentCheckWindow::SetCaption(const QString& text) { caption_->setText(text); }

QString InstrumentCheckWindow::StatusLine() const { return status_->text(); }
QString InstrumentCheckWindow::Caption() const { return caption_->text(); }
int InstrumentCheckWindow::Progress() const { return progress_->value(); }
QString InstrumentCheckWindow::ModelField() const { return model_->text(); }
QString InstrumentCheckWindow::SerialField() const { return serial_->text(); }
QString InstrumentCheckWindow::HardwareField() const { return hardware_->text(); }
bool InstrumentCheckWindow::LedBlinking() const { return ledWidget_->Blinking(); }

void InstrumentCheckWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (parentWidget()) {
        const QRect host = parentWidget()->frameGeometry();
        adjustSize();
        move(host.center() - rect().center());
    }
    if (activated_) return;
    activated_ = true;
    // Starts once the window is on screen, inside its own modal loop.
    QTimer::singleShot(0, this, &InstrumentCheckWindow::RunWork);
}

void InstrumentCheckWindow::RunWork() {
    running_ = true;
    ledWidget_->SetBlinking(true);
    if (work_) {
        work_();
    } else {
        Finish(false);
    }
}

void InstrumentCheckWindow::Finish(bool fadeOut) {
    running_ = false;
    emit Finishing();
    progress_->setEnabled(false);
    ledWidget_->SetBlinking(false);
    if (fadeOut && isVisible()) FadeOut(*this, kFadeOutMs, fadeTiming_);
    done(QDialog::Accepted);
}

void InstrumentCheckWindow::paintEvent(QPaintEvent* event) {
    // Borderless: draw a soft background and a frame of our own.
    QPainter p(this);
    QLinearGradient bg(0, 0, 0, height());
    bg.setColorAt(0, QColor(236, 246, 244));
    bg.setColorAt(1, QColor(206, 230, 226));
    p.fillRect(rect(), bg);
    p.setPen(QPen(QColor(0, 110, 110), 2));
    p.drawRect(rect().adjusted(1, 1, -1, -1));
    QDialog::paintEvent(event);
}

void InstrumentCheckWindow::closeEvent(QCloseEvent* event) {
    // The window closes itself when the start-up is done; closing it earlier would leave
    // the databases half set up.
    if (running_) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void InstrumentCheckWindow::keyPressEvent(QKeyEvent* event) {
    // The check cannot be cancelled: Escape would leave the start-up half done.
    if (event->key() == Qt::Key_Escape) return;
    QDialog::keyPressEvent(event);
}

}  // namespace olva
