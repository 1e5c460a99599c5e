#include "measuring/ui/locatorwindow.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolBar>
#include <QVBoxLayout>
#include <QtMath>

#include "measuring/ui/measuringicons.h"
#include "measuring/ui/readingspanel.h"
#include "measuring/ui/signallamp.h"
#include "widgets/captions.h"
#include "widgets/qtformat.h"
#include "widgets/screenfit.h"

namespace olva::measuring {
namespace {

int BarPercent(int tenths) { return std::clamp(tenths, 0, kLocatorBarTop) * 100 / kLocatorBarTop; }

}  // namespace

LocatorWindow::LocatorWindow(LocatorContext context, QWidget* parent)
    : InstrumentDialog(parent) {
    setWindowTitle(QStringLiteral("穴道定位"));
    setModal(true);

    QToolBar* tools = MakeToolBar(this);
    start_ = AddTool(tools, ToolIcon::kMeasure, "开始定位", "开始穴道定位功能");
    stop_ = AddTool(tools, ToolIcon::kStop, "停止定位", "停止穴道定位功能");
    clear_ = AddTool(tools, ToolIcon::kClear, "清除数据", "清除最高数据");
    tools->addSeparator();
    leave_ = AddTool(tools, ToolIcon::kExit, kLeaveCaption, "离开定位系统");

    // Options and mode.
    auto* options = new QGroupBox(QStringLiteral("定位设定"), this);
    sound_ = new QCheckBox(QStringLiteral("音效指示开关"), options);
    keep_ = new QCheckBox(QStringLiteral("保存最高数据"), options);
    high_ = new QCheckBox(QStringLiteral("使用高电位定位"), options);
    sensitivity_ = new QSpinBox(options);
    sensitivity_->setRange(kLocatorMinSensitivity, kLocatorMaxSensitivity);
    auto* sensitivityRow = new QHBoxLayout;
    sensitivityRow->addWidget(new QLabel(QStringLiteral("定位灵敏度"), options));
    sensitivityRow->addWidget(sensitivity_);
    sensitivityRow->addWidget(new QLabel(QStringLiteral("( 2 - 150 )"), options));
    sensitivityRow->addStretch(1);
    auto* optionsLayout = new QVBoxLayout(options);
    optionsLayout->addWidget(sound_);
    optionsLayout->addWidget(keep_);
    optionsLayout->addLayout(sensitivityRow);
    optionsLayout->addWidget(high_);

    auto* modeBox = new QGroupBox(QStringLiteral("数据苍集模式"), this);
    memory_ = new QRadioButton(QStringLiteral("搜寻最高数据"), modeBox);
    locating_ = new QRadioButton(QStringLiteral("开始穴道定位"), modeBox);
    auto* modeGroup = new QButtonGroup(this);
    modeGroup->addButton(memory_);
    modeGroup->addButton(locating_);
    auto* modeLayout = new QVBoxLayout(modeBox);
    modeLayout->addWidget(memory_);
    modeLayout->addWidget(locating_);

    potential_ = new QLabel(this);
    potential_->setAlignment(Qt::AlignCenter);
    QFont potentialFont = potential_->font();
    potentialFont.setBold(true);
    potentialFont.setPointSize(potentialFont.pointSize() + 2);
    potential_->setFont(potentialFont);

    auto* lampsBox = new QGroupBox(QStringLiteral("状态指示"), this);
    auto* lampsRow = new QHBoxLayout(lampsBox);
    const std::pair<LocatorLamp, const char*> kLamps[] = {
        {LocatorLamp::kRun, "运行"},     {LocatorLamp::kMode, "模式"},
        {LocatorLamp::kPotential, "电位"}, {LocatorLamp::kState, "状态"},
        {LocatorLamp::kMemory, "记忆"},  {LocatorLamp::kLocating, "定位"},
    };
    for (const auto& [lamp, caption] : kLamps) {
        lamps_[lamp] = new SignalLamp(QString::fromUtf8(caption), 20, lampsBox);
        lampsRow->addWidget(lamps_[lamp]);
    }

    auto* left = new QVBoxLayout;
    left->addWidget(options);
    left->addWidget(modeBox);
    left->addWidget(potential_);
    left->addWidget(lampsBox);
    left->addStretch(1);

    // Readings and meters.
    auto* readings = new QGroupBox(QStringLiteral("定位数据"), this);
    reading_ = Display(readings, 110, 32, 22);
    maximum_ = Display(readings, 110, 32, 22);
    readingBar_ = new olva::Bar(olva::Bar::Look::kMeter, QColor(0, 180, 60), readings);
    maximumBar_ = new olva::Bar(olva::Bar::Look::kMeter, QColor(220, 60, 20), readings);
    status_ = new QLabel(readings);
    status_->setMinimumHeight(34);
    QFont statusFont = status_->font();
    statusFont.setBold(true);
    statusFont.setPointSize(statusFont.pointSize() + 4);
    status_->setFont(statusFont);
    auto* grid = new QGridLayout(readings);
    grid->addWidget(new QLabel(QStringLiteral("定位数据:"), readings), 0, 0);
    grid->addWidget(reading_, 0, 1);
    grid->addWidget(readingBar_, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("最高数据:"), readings), 1, 0);
    grid->addWidget(maximum_, 1, 1);
    grid->addWidget(maximumBar_, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("定位状态:"), readings), 2, 0);
    grid->addWidget(status_, 2, 1, 1, 2);
    grid->setColumnStretch(2, 1);

    auto* meters = new QGroupBox(QStringLiteral("定位平衡度"), this);
    level_ = new LevelMeter(meters);
    balance_ = new BalanceMeter(meters);
    auto* metersRow = new QHBoxLayout(meters);
    metersRow->addWidget(level_);
    metersRow->addWidget(balance_, 1);

    auto* right = new QVBoxLayout;
    right->addWidget(readings);
    right->addWidget(meters, 1);

    auto* middle = new QHBoxLayout;
    middle->addLayout(left);
    middle->addLayout(right, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tools);
    layout->addLayout(middle, 1);
    FitToScreen(*this, QSize(860, 520));

    session_ = std::make_unique<LocatorSession>(std::move(context), *this);
    connect(start_, &QAction::triggered, this, &LocatorWindow::RunLocator);
    connect(stop_, &QAction::triggered, this, [this] { session_->RequestStop(); });
    connect(clear_, &QAction::triggered, this, [this] { session_->Clear(); });
    connect(leave_, &QAction::triggered, this, &QWidget::close);
    connect(sound_, &QCheckBox::toggled, this, [this](bool on) {
        if (!showing_) session_->SetSound(on);
    });
    connect(keep_, &QCheckBox::toggled, this, [this](bool on) {
        if (!showing_) session_->SetKeepMaximum(on);
    });
    connect(high_, &QCheckBox::toggled, this, [this](bool on) {
        if (!showing_) session_->SetHighPotential(on);
    });
    connect(sensitivity_, qOverload<int>(&QSpinBox::valueChanged), this, [this](int value) {
        if (!showing_) session_->SetSensitivity(value);
    });
    connect(memory_, &QRadioButton::toggled, this, [this](bool on) {
        if (on && !showing_) session_->SetMode(LocatorMode::kMemory);
    });
    connect(locating_, &QRadioButton::toggled, this, [this](bool on) {
        if (on && !showing_) session_->SetMode(LocatorMode::kLocating);
    });
    session_->Open();
}

LocatorWindow::~LocatorWindow() = default;

void LocatorWindow::RunLocator() {
    RunThenClose([this] { session_->Run(); });
}

bool LocatorWindow::SessionRunning() const { return session_->Running(); }
void LocatorWindow::RequestSessionStop() { session_->RequestStop(); }
void LocatorWindow::SessionClosing() { session_->Closing(); }

void LocatorWindow::ShowOptions(const LocatorOptions& o) {
    showing_ = true;
    sound_->setChecked(o.sound);
    keep_->setChecked(o.keepMaximum);
    high_->setChecked(o.highPotential);
    sensitivity_->setValue(o.sensitivity);
    showing_ = false;
}

void LocatorWindow::ShowMode(LocatorMode mode) {
    showing_ = true;
    (mode == LocatorMode::kMemory ? memory_ : locating_)->setChecked(true);
    showing_ = false;
}

void LocatorWindow::SetControls(const LocatorControls& k) {
    start_->setEnabled(k.start);
    stop_->setEnabled(k.stop);
    clear_->setEnabled(k.clear);
    leave_->setEnabled(k.leave);
    memory_->setEnabled(k.modeChoices);
    locating_->setEnabled(k.modeChoices);
    high_->setEnabled(k.highPotentialBox);
}

void LocatorWindow::SetStatus(const std::string& text, Colour colour) {
    status_->setText(Q(text));
    status_->setStyleSheet(
        QStringLiteral("QLabel { color: rgb(%1,%2,%3); }").arg(colour.r).arg(colour.g).arg(colour.b));
}

void LocatorWindow::SetLamp(LocatorLamp lamp, LampLook look) { lamps_.at(lamp)->SetLook(look); }

void LocatorWindow::SetReading(const std::string& text) { reading_->setText(Q(text)); }

void LocatorWindow::SetReadingBar(int tenths) { readingBar_->SetPercent(BarPercent(tenths)); }

void LocatorWindow::SetMaximum(const std::string& text, int tenths) {
    maximum_->setText(Q(text));
    maximumBar_->SetPercent(BarPercent(tenths));
}

void LocatorWindow::SetLevelMeter(int tenths) { level_->SetValue(tenths); }
void LocatorWindow::SetLevelBands(const LevelBands& bands) { level_->SetBands(bands); }
void LocatorWindow::SetBalance(double microAmps) { balance_->SetValue(microAmps); }

void LocatorWindow::ShowPotential(bool high) {
    potential_->setText(high ? QStringLiteral("高电位定位") : QStringLiteral("标准电位定位"));
    potential_->setStyleSheet(high ? QStringLiteral("QLabel { color: rgb(128,0,0); }")
                                   : QStringLiteral("QLabel { color: rgb(0,128,0); }"));
}

LevelMeter::LevelMeter(QWidget* parent) : QWidget(parent) { setMinimumSize(60, 160); }

void LevelMeter::SetValue(int tenths) {
    if (tenths == value_) return;
    value_ = tenths;
    update();
}

void LevelMeter::SetBands(const LevelBands& bands) {
    bands_ = bands;
    update();
}

void LevelMeter::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect column(width() / 2 - 14, 4, 28, height() - 8);
    p.fillRect(column, QColor(28, 32, 38));
    const int total = std::max(1, bands_.green + bands_.yellow + bands_.red);
    auto yOf = [&](int tenths) {
        return column.bottom() - column.height() * std::clamp(tenths, 0, total) / total;
    };
    // The bands, faint, and the level over them in their colours.
    const std::pair<int, QColor> bands[] = {
        {bands_.green, QColor(0, 200, 0)},
        {bands_.yellow, QColor(240, 210, 0)},
        {bands_.red, QColor(230, 0, 0)},
    };
    int from = 0;
    for (const auto& [size, colour] : bands) {
        const int to = from + size;
        QColor faint = colour;
        faint.setAlpha(60);
        p.fillRect(QRect(QPoint(column.left() + 1, yOf(to)), QPoint(column.right() - 1, yOf(from))),
                   faint);
        const int lit = std::min(value_, to);
        if (lit > from) {
            p.fillRect(QRect(QPoint(column.left() + 1, yOf(lit)), QPoint(column.right() - 1, yOf(from))),
                       colour);
        }
        from = to;
    }
    p.setPen(QColor(110, 118, 128));
    p.drawRect(column);
}

BalanceMeter::BalanceMeter(QWidget* parent) : QWidget(parent) { setMinimumSize(220, 100); }

void BalanceMeter::SetValue(double microAmps) {
    if (microAmps == value_) return;
    value_ = microAmps;
    update();
}

void BalanceMeter::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), QColor(250, 248, 236));
    const QPointF centre(width() / 2.0, height() - 14.0);
    const double radius = std::min(width() / 2.0 - 20, height() - 30.0);
    QFont font = p.font();
    font.setPointSize(7);
    p.setFont(font);
    // The scale: -20 ... +20 over a half circle's middle 120 degrees.
    for (int v = -20; v <= 20; v += 5) {
        const double angle = qDegreesToRadians(90.0 - v * 3.0);
        const QPointF dir(std::cos(angle), -std::sin(angle));
        const double inner = v % 10 == 0 ? radius - 10 : radius - 6;
        p.setPen(QPen(v == 0 ? QColor(0, 128, 0) : QColor(60, 60, 60), v % 10 == 0 ? 2 : 1));
        p.drawLine(centre + dir * inner, centre + dir * radius);
        if (v % 10 == 0) {
            const QPointF at = centre + dir * (radius + 9);
            p.drawText(QRectF(at.x() - 14, at.y() - 7, 28, 14), Qt::AlignCenter,
                       v > 0 ? QStringLiteral("+%1").arg(v) : QString::number(v));
        }
    }
    const double angle = qDegreesToRadians(90.0 - std::clamp(value_, -20.0, 20.0) * 3.0);
    const QPointF tip = centre + QPointF(std::cos(angle), -std::sin(angle)) * (radius - 4);
    p.setPen(QPen(QColor(200, 0, 0), 2.5));
    p.drawLine(centre, tip);
    p.setBrush(QColor(40, 40, 40));
    p.setPen(Qt::NoPen);
    p.drawEllipse(centre, 5, 5);
    p.setPen(QColor(60, 60, 60));
    p.drawText(QRectF(0, height() - 14, width(), 14), Qt::AlignCenter,
               QString::asprintf("%+.1f", value_));
}

void OpenLocatorWindow(QWidget* parent, LocatorContext context) {
    LocatorWindow window(std::move(context), parent);
    window.exec();
}

}  // namespace olva::measuring
