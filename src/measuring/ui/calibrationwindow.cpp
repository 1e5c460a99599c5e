#include "measuring/ui/calibrationwindow.h"

#include <QAction>
#include <QActionGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "measuring/ui/calibrationgauge.h"
#include "measuring/ui/instrumentdialog.h"
#include "measuring/ui/measuringicons.h"
#include "measuring/ui/readingspanel.h"
#include "measuring/ui/signallamp.h"
#include "widgets/captions.h"
#include "widgets/qtformat.h"
#include "widgets/screenfit.h"

namespace olva::measuring {
namespace {

constexpr CalibrationPhase kStandard = CalibrationPhase::kStandard;
constexpr CalibrationPhase kHigh = CalibrationPhase::kHigh;

// The Chinese words beside a label the instrument's makers named in letters.
QLabel* Words(const char* text, QWidget* parent) {
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setStyleSheet(QStringLiteral("QLabel { color: #505a66; }"));
    return label;
}

}  // namespace

CalibrationWindow::CalibrationWindow(CalibrationContext context, QWidget* parent)
    : InstrumentDialog(parent) {
    setWindowTitle(QStringLiteral("DCS 数位校准"));
    setModal(true);

    QToolBar* tools = MakeToolBar(this);
    start_ = AddTool(tools, ToolIcon::kMeasure, "开始校准", "开始仪器校准功能");
    stop_ = AddTool(tools, ToolIcon::kStop, "停止校准", "停止仪器校准功能");
    tools->addSeparator();

    auto* modeMenu = new QMenu(this);
    inputs_ = new QActionGroup(this);
    AddChoice(modeMenu, inputs_, "  CPDM 检测棒", static_cast<int>(CalibrationInput::kProbe));
    AddChoice(modeMenu, inputs_, "  Channel   贴片", static_cast<int>(CalibrationInput::kChannel));
    modeButton_ = new QToolButton(tools);
    modeButton_->setText(QStringLiteral("   校准模式"));
    modeButton_->setToolTip(QStringLiteral("选择校准模式"));
    modeButton_->setIcon(MakeToolIcon(ToolIcon::kEntry));
    modeButton_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    modeButton_->setMenu(modeMenu);
    modeButton_->setPopupMode(QToolButton::InstantPopup);
    tools->addWidget(modeButton_);

    auto* soundMenu = new QMenu(this);
    sounds_ = new QActionGroup(this);
    AddChoice(soundMenu, sounds_, "标准音", static_cast<int>(Sound::kStandard));
    AddChoice(soundMenu, sounds_, "  单音", static_cast<int>(Sound::kSingle));
    AddChoice(soundMenu, sounds_, "  静音", static_cast<int>(Sound::kMute));
    soundButton_ = new QToolButton(tools);
    soundButton_->setText(QStringLiteral("音  效"));
    soundButton_->setToolTip(QStringLiteral("校准音效设定"));
    soundButton_->setIcon(MakeToolIcon(ToolIcon::kStart));
    soundButton_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    soundButton_->setMenu(soundMenu);
    soundButton_->setPopupMode(QToolButton::InstantPopup);
    tools->addWidget(soundButton_);
    tools->addSeparator();
    leave_ = AddTool(tools, ToolIcon::kExit, kLeaveCaption, "离开仪器校准功能");

    auto* phases = new QVBoxLayout;
    phases->addWidget(BuildPhase(kStandard));
    phases->addWidget(BuildPhase(kHigh));
    auto* middle = new QHBoxLayout;
    middle->addLayout(phases, 1);
    middle->addWidget(BuildSide());

    status_ = MakeStatusLine(this, 44);
    status_->setWordWrap(true);
    countdown_ = Display(this, 110, 28, 18);
    PaintDisplay(countdown_, kValueYellow);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(status_, 1);
    bottom->addWidget(countdown_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tools);
    layout->addLayout(middle, 1);
    layout->addLayout(bottom);
    FitToScreen(*this, QSize(900, 620));

    session_ = std::make_unique<CalibrationSession>(std::move(context), *this);
    connect(start_, &QAction::triggered, this, &CalibrationWindow::RunCalibration);
    connect(stop_, &QAction::triggered, this, [this] { session_->RequestStop(); });
    connect(leave_, &QAction::triggered, this, &QWidget::close);
    connect(inputs_, &QActionGroup::triggered, this, [this](QAction* a) {
        session_->SetInput(static_cast<CalibrationInput>(a->data().toInt()));
    });
    connect(sounds_, &QActionGroup::triggered, this,
            [this](QAction* a) { session_->SetSound(static_cast<Sound>(a->data().toInt())); });
    session_->Open();
}

CalibrationWindow::~CalibrationWindow() = default;

QWidget* CalibrationWindow::BuildPhase(CalibrationPhase phase) {
    const bool standard = phase == kStandard;
    auto* box = new QGroupBox(standard ? QStringLiteral("标准电位校准") : QStringLiteral("高电位校准"),
                              this);
    PhaseWidgets& w = phases_[Index(phase)];
    w.gauge = new CalibrationGauge(box);
    w.bar = new olva::Bar(olva::Bar::Look::kMeter, standard ? QColor(0, 160, 60) : QColor(200, 40, 40), box);
    w.value = Display(box, 120, 28, 18);
    w.lamp = new SignalLamp(standard ? QStringLiteral("NRM") : QStringLiteral("HI"), 18, box);
    w.lamp->setToolTip(standard ? QStringLiteral("标准电位校准灯号") : QStringLiteral("高电位校准灯号"));
    auto* row = new QHBoxLayout;
    row->addWidget(w.lamp);
    row->addWidget(w.bar, 1);
    row->addWidget(w.value);
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(w.gauge, 1);
    layout->addLayout(row);
    return box;
}

QWidget* CalibrationWindow::BuildSide() {
    auto* side = new QWidget(this);
    auto* layout = new QVBoxLayout(side);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* holdBox = new QGroupBox(QStringLiteral("校准保持"), side);
    auto* holdRow = new QHBoxLayout(holdBox);
    for (size_t i = 0; i < hold_.size(); ++i) {
        hold_[i] = new SignalLamp(QString::number(i + 1), 20, holdBox);
        holdRow->addWidget(hold_[i]);
    }
    layout->addWidget(holdBox);

    auto* values = new QGroupBox(QStringLiteral("校准基准"), side);
    auto* form = new QGridLayout(values);
    phases_[0].sdv = Field(values, 110);
    phases_[1].sdv = Field(values, 110);
    date_ = Field(values, 110);
    form->addWidget(new QLabel(QStringLiteral("SDV-L:"), values), 0, 0);
    form->addWidget(phases_[0].sdv, 0, 1);
    form->addWidget(Words("标准电位 目标:读值", values), 0, 2);
    form->addWidget(new QLabel(QStringLiteral("SDV-H:"), values), 1, 0);
    form->addWidget(phases_[1].sdv, 1, 1);
    form->addWidget(Words("高电位 目标:读值", values), 1, 2);
    form->addWidget(new QLabel(QStringLiteral("前次校准日期:"), values), 2, 0);
    form->addWidget(date_, 2, 1);
    layout->addWidget(values);

    registers_ = new QGroupBox(QStringLiteral("校准暂存器"), side);
    auto* grid = new QGridLayout(registers_);
    grid->addWidget(new QLabel(QStringLiteral("Previous"), registers_), 0, 1, Qt::AlignHCenter);
    grid->addWidget(new QLabel(QStringLiteral("Current"), registers_), 0, 2, Qt::AlignHCenter);
    grid->addWidget(Words("增益微调值", registers_), 1, 0);
    grid->addWidget(Words("校准前", registers_), 1, 1, Qt::AlignHCenter);
    grid->addWidget(Words("校准后", registers_), 1, 2, Qt::AlignHCenter);
    static const char* const kNames[] = {"CRG-H:", "CRG-L:", "MRG-H:", "MRG-L:"};
    for (int i = 0; i < 4; ++i) {
        const int row = i + 2;
        grid->addWidget(new QLabel(QString::fromUtf8(kNames[i]), registers_), row, 0);
        previous_[static_cast<size_t>(i)] = Field(registers_, 60);
        current_[static_cast<size_t>(i)] = Field(registers_, 60);
        grid->addWidget(previous_[static_cast<size_t>(i)], row, 1);
        grid->addWidget(current_[static_cast<size_t>(i)], row, 2);
    }
    layout->addWidget(registers_);

    meters_ = new QGroupBox(QStringLiteral("校准计量"), side);
    auto* meterRow = new QHBoxLayout(meters_);
    phases_[0].meter = new CalibrationMeter(QStringLiteral("标准电位"), meters_);
    phases_[1].meter = new CalibrationMeter(QStringLiteral("高电位"), meters_);
    meterRow->addWidget(phases_[0].meter);
    meterRow->addWidget(phases_[1].meter);
    layout->addWidget(meters_);
    layout->addStretch(1);
    return side;
}

QAction* CalibrationWindow::InputAction(CalibrationInput input) const {
    return ChoiceWith(inputs_, static_cast<int>(input));
}

QAction* CalibrationWindow::SoundAction(Sound sound) const {
    return ChoiceWith(sounds_, static_cast<int>(sound));
}

void CalibrationWindow::RunCalibration() {
    RunThenClose([this] { session_->Run(); });
}

bool CalibrationWindow::SessionRunning() const { return session_->Running(); }
void CalibrationWindow::RequestSessionStop() { session_->RequestStop(); }
void CalibrationWindow::SessionClosing() { session_->Closing(); }

void CalibrationWindow::ShowKind(bool registerCalibration) {
    registers_->setVisible(registerCalibration);
    meters_->setVisible(!registerCalibration);
}

void CalibrationWindow::ShowInput(CalibrationInput input) {
    if (QAction* a = InputAction(input)) a->setChecked(true);
}

void CalibrationWindow::ShowSound(Sound sound) {
    if (QAction* a = SoundAction(sound)) a->setChecked(true);
}

void CalibrationWindow::SetControls(const CalibrationControls& k) {
    start_->setEnabled(k.start);
    stop_->setEnabled(k.stop);
    leave_->setEnabled(k.leave);
    modeButton_->setEnabled(k.mode);
}

void CalibrationWindow::SetDeviationText(CalibrationPhase phase, const std::string& text) {
    phases_[Index(phase)].sdv->setText(Q(text));
}

void CalibrationWindow::SetDate(const std::string& text) { date_->setText(Q(text)); }

void CalibrationWindow::SetPrevious(const std::optional<TrimRegisters>& registers) {
    for (size_t i = 0; i < previous_.size(); ++i) {
        previous_[i]->setText(registers ? QString::number((*registers)[i]) : QString());
    }
}

void CalibrationWindow::SetCurrent(const std::optional<TrimRegisters>& registers) {
    for (size_t i = 0; i < current_.size(); ++i) {
        current_[i]->setText(registers ? QString::number((*registers)[i]) : QString());
    }
}

void CalibrationWindow::SetMeters(int standard, int high) {
    phases_[0].meter->SetValue(standard);
    phases_[1].meter->SetValue(high);
}

void CalibrationWindow::ResetGauges() {
    phases_[0].gauge->Reset();
    phases_[1].gauge->Reset();
}

int CalibrationWindow::GaugeWidth() const { return phases_[0].gauge->width(); }
int CalibrationWindow::GaugeHeight() const { return phases_[0].gauge->height(); }

void CalibrationWindow::DrawTrace(CalibrationPhase phase, GaugePoint from, GaugePoint to) {
    phases_[Index(phase)].gauge->DrawTrace(from, to);
}

void CalibrationWindow::SetBar(CalibrationPhase phase, int percent) {
    phases_[Index(phase)].bar->SetPercent(percent);
}

void CalibrationWindow::SetValueDisplay(CalibrationPhase phase, const std::string& text,
                                        Colour colour) {
    QLabel* label = phases_[Index(phase)].value;
    label->setText(Q(text));
    PaintDisplay(label, colour);
}

void CalibrationWindow::SetPhaseLamp(CalibrationPhase phase, LampLook look) {
    phases_[Index(phase)].lamp->SetLook(look);
}

void CalibrationWindow::SetHoldLamps(int lit, bool blinking) {
    // The lamps go out from the first one.
    for (size_t i = 0; i < hold_.size(); ++i) {
        const bool on = static_cast<int>(i) >= static_cast<int>(hold_.size()) - lit;
        hold_[i]->SetLook(on ? LampLook{LampColour::kYellow, blinking} : LampLook{});
    }
}

void CalibrationWindow::SetStatusLine(const std::string& text) { status_->setText(Q(text)); }

void CalibrationWindow::SetCountdown(const std::string& text) {
    // Empty when there is none; the display stays so that the status line keeps its width.
    countdown_->setText(Q(text));
}

void OpenCalibrationWindow(QWidget* parent, CalibrationContext context) {
    CalibrationWindow window(std::move(context), parent);
    window.exec();
}

}  // namespace olva::measuring
