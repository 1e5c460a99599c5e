#include "measuring/ui/measuringwindow.h"

#include <QAction>
#include <QActionGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include "measuring/ui/gaugewidget.h"
#include "measuring/ui/measuringgrid.h"
#include "measuring/ui/measuringicons.h"
#include "measuring/ui/parameterspanel.h"
#include "measuring/ui/pointpanel.h"
#include "measuring/ui/readingspanel.h"
#include "model/datetime.h"
#include "records/displayfields.h"
#include "widgets/captions.h"
#include "widgets/hiddenwhile.h"
#include "widgets/qtformat.h"

namespace olva::measuring {
namespace {

constexpr int kFieldWidth = 150;

}  // namespace

MeasuringWindow::MeasuringWindow(MeasuringWindowContext context, QWidget* parent)
    : InstrumentDialog(parent), c_(std::move(context)) {
    setWindowTitle(QStringLiteral("经络测量"));
    setModal(true);

    auto* menus = new QMenuBar(this);
    QMenu* input = menus->addMenu(QStringLiteral("测量讯号通道"));
    potentialMenu_ = menus->addMenu(QStringLiteral("检测电位"));
    QMenu* mode = menus->addMenu(QStringLiteral("检测模式"));
    programmeMenu_ = menus->addMenu(QStringLiteral("检测程序设定"));
    QMenu* sound = menus->addMenu(QStringLiteral("检测音效"));
    QMenu* picture = menus->addMenu(QStringLiteral("测定点图示"));
    BuildMenus(input, mode, sound, picture);

    QToolBar* tools = MakeToolBar(this);
    BuildToolBar(tools);

    auto* middle = new QHBoxLayout;
    middle->addWidget(BuildSubjectBox());
    middle->addWidget(BuildPictureBox());
    middle->addWidget(BuildReadingsBox(), 1);

    status_ = MakeStatusLine(this, 24);

    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menus);
    layout->addWidget(tools);
    layout->addLayout(middle);
    layout->addWidget(BuildGridBox());
    layout->addWidget(status_);

    session_ = std::make_unique<MeasuringSession>(
        c_.session, *this, ParametersFrom(c_.options, c_.fullScales, c_.session.record.MeVota));

    connect(grid_, &MeasuringGrid::Clicked, this,
            [this](int row, int column) { session_->GridClicked(row, column); });
    connect(parameters_, &ParametersPanel::LdsChanged, this,
            [this](int ms) { session_->SetLdsMs(ms); });
    connect(parameters_, &ParametersPanel::DssChanged, this,
            [this](int ms) { session_->SetDssMs(ms); });
    connect(parameters_, &ParametersPanel::SensitivityChanged, this,
            [this](double microAmps) { session_->SetSensitivity(microAmps); });
    session_->Show();
    grid_->Table()->setFocus();
}

MeasuringWindow::~MeasuringWindow() = default;

void MeasuringWindow::BuildToolBar(QToolBar* bar) {
    measure_ = AddTool(bar, ToolIcon::kMeasure, "经络测量", "经络能量数据测量");
    stop_ = AddTool(bar, ToolIcon::kStop, "停止测量", "停止经络能量测量");
    start_ = AddTool(bar, ToolIcon::kStart, "Start", "启动检测功能");
    bar->addSeparator();
    analysis_ = AddTool(bar, ToolIcon::kAnalysis, "能量分析", "经络能量分析");
    save_ = AddTool(bar, ToolIcon::kSave, "储存资料", "储存表格中能量资料");
    read_ = AddTool(bar, ToolIcon::kRead, "读取资料", "读取数据库中资料");
    clear_ = AddTool(bar, ToolIcon::kClear, "清除数据", "清除表格中能量数据");
    entry_ = AddTool(bar, ToolIcon::kEntry, "数据输入", "人工输入数据");
    compare_ = AddTool(bar, ToolIcon::kCompare, "能量比对", "能量比对系统");
    bar->addSeparator();
    exit_ = AddTool(bar, ToolIcon::kExit, kLeaveCaption, "离开经络量测系统");

    connect(measure_, &QAction::triggered, this, &MeasuringWindow::RunMeasurement);
    connect(stop_, &QAction::triggered, this, [this] { session_->RequestStop(); });
    connect(start_, &QAction::triggered, this, [this] { session_->PressStart(); });
    connect(analysis_, &QAction::triggered, this, &MeasuringWindow::OpenAnalysis);
    connect(save_, &QAction::triggered, this, &MeasuringWindow::OpenSave);
    connect(read_, &QAction::triggered, this, &MeasuringWindow::OpenRecords);
    connect(clear_, &QAction::triggered, this, [this] { session_->Clear(); });
    connect(entry_, &QAction::triggered, this, &MeasuringWindow::OpenManualEntry);
    connect(compare_, &QAction::triggered, this, &MeasuringWindow::OpenCompare);
    connect(exit_, &QAction::triggered, this, &QWidget::close);
}

void MeasuringWindow::BuildMenus(QMenu* input, QMenu* mode, QMenu* sound, QMenu* picture) {
    inputs_ = new QActionGroup(this);
    AddChoice(input, inputs_, "CPDM", 0);
    for (int i = 1; i <= 4; ++i) {
        AddChoice(input, inputs_, ("Channel " + std::to_string(i)).c_str(), i);
    }
    potentials_ = new QActionGroup(this);
    AddChoice(potentialMenu_, potentials_, "标准电位", 0);
    AddChoice(potentialMenu_, potentials_, " 高电位", 1);
    modes_ = new QActionGroup(this);
    AddChoice(mode, modes_, " 自  动", 1);
    AddChoice(mode, modes_, " 手  动", 0);
    programmes_ = new QActionGroup(this);
    AddChoice(programmeMenu_, programmes_, "预设程序", 0);
    AddChoice(programmeMenu_, programmes_, "自行定义", 1);
    sounds_ = new QActionGroup(this);
    AddChoice(sound, sounds_, "标准音", 1);
    AddChoice(sound, sounds_, "  单音", 2);
    AddChoice(sound, sounds_, "  静音", 0);
    pictures_ = new QActionGroup(this);
    AddChoice(picture, pictures_, " 照  片", 1);
    AddChoice(picture, pictures_, " 图  像", 2);
    AddChoice(picture, pictures_, " 合  成", 3);

    connect(inputs_, &QActionGroup::triggered, this,
            [this](QAction* a) { session_->SetInput(a->data().toInt()); });
    connect(potentials_, &QActionGroup::triggered, this,
            [this](QAction* a) { session_->SetPotential(a->data().toInt() == 1); });
    connect(modes_, &QActionGroup::triggered, this,
            [this](QAction* a) { session_->SetAutomatic(a->data().toInt() == 1); });
    connect(programmes_, &QActionGroup::triggered, this,
            [this](QAction* a) { session_->SetUserProgramme(a->data().toInt() == 1); });
    connect(sounds_, &QActionGroup::triggered, this,
            [this](QAction* a) { session_->SetSound(static_cast<Sound>(a->data().toInt())); });
    connect(pictures_, &QActionGroup::triggered, this, [this](QAction* a) {
        session_->SetPictureKind(static_cast<PictureKind>(a->data().toInt()));
    });
}

QWidget* MeasuringWindow::BuildSubjectBox() {
    auto* column = new QWidget(this);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* subject = new QGroupBox(QStringLiteral("受测者资料"), column);
    number_ = Field(subject, kFieldWidth);
    name_ = Field(subject, kFieldWidth);
    birth_ = Field(subject, kFieldWidth);
    age_ = Field(subject, kFieldWidth);
    tel_ = Field(subject, kFieldWidth);
    sex_ = new QPushButton(subject);
    sex_->setToolTip(QStringLiteral("性别选择"));
    sex_->setFocusPolicy(Qt::NoFocus);
    connect(sex_, &QPushButton::clicked, this, [this] {
        c_.session.subject.Sex = !c_.session.subject.Sex;
        ShowSubject();
    });
    auto* form = new QFormLayout(subject);
    form->addRow(QStringLiteral("编号:"), number_);
    form->addRow(QStringLiteral("姓名:"), name_);
    form->addRow(QStringLiteral("生日:"), birth_);
    form->addRow(QStringLiteral("年龄:"), age_);
    form->addRow(QStringLiteral("电话:"), tel_);
    form->addRow(QStringLiteral("性别:"), sex_);

    auto* measured = new QGroupBox(QStringLiteral("测量资料"), column);
    date_ = Field(measured, kFieldWidth);
    time_ = Field(measured, kFieldWidth);
    measuredAge_ = Field(measured, kFieldWidth);
    auto* measuredForm = new QFormLayout(measured);
    measuredForm->addRow(QStringLiteral("测量日期:"), date_);
    measuredForm->addRow(QStringLiteral("测量时间:"), time_);
    measuredForm->addRow(QStringLiteral("测量年龄:"), measuredAge_);

    auto* point = new QGroupBox(QStringLiteral("测定点"), column);
    auto* pointLayout = new QVBoxLayout(point);
    points_ = new PointPanel(c_.session.meridians, c_.dataFolder, this);
    pointLayout->addWidget(points_->TextsBox());

    layout->addWidget(subject);
    layout->addWidget(measured);
    layout->addWidget(point);
    layout->addStretch();
    // Narrower on a small screen, never wider than its fields need.
    column->setMinimumWidth(232);
    column->setMaximumWidth(270);
    return column;
}

QWidget* MeasuringWindow::BuildPictureBox() {
    auto* box = new QGroupBox(QStringLiteral("测定点图示"), this);
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(points_);
    potential_ = new PotentialBadge(box);
    layout->addWidget(potential_, 0, Qt::AlignHCenter);
    // The badge shows the potential; a click offers the same choice as the menu, unless
    // the menu is locked (during a run).
    connect(potential_, &PotentialBadge::clicked, this, [this] {
        if (potentialMenu_->isEnabled()) {
            potentialMenu_->popup(potential_->mapToGlobal(QPoint(0, potential_->height())));
        }
    });
    layout->addStretch();
    return box;
}

QWidget* MeasuringWindow::BuildReadingsBox() {
    auto* column = new QWidget(this);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* readingsBox = new QGroupBox(QStringLiteral("测量数据"), column);
    auto* readingsLayout = new QVBoxLayout(readingsBox);
    readings_ = new ReadingsPanel(readingsBox);
    readingsLayout->addWidget(readings_);

    auto* gaugeBox = new QGroupBox(QStringLiteral("测量平衡图"), column);
    auto* gaugeLayout = new QVBoxLayout(gaugeBox);
    gauge_ = new GaugeWidget(gaugeBox);
    gaugeLayout->addWidget(gauge_);

    auto* settingsBox = new QGroupBox(QStringLiteral("检测程序"), column);
    auto* settingsLayout = new QVBoxLayout(settingsBox);
    parameters_ = new ParametersPanel(settingsBox);
    settingsLayout->addWidget(parameters_);

    layout->addWidget(readingsBox);
    layout->addWidget(gaugeBox, 1);
    layout->addWidget(settingsBox);
    return column;
}

QWidget* MeasuringWindow::BuildGridBox() {
    auto* box = new QGroupBox(this);
    auto* layout = new QHBoxLayout(box);
    grid_ = new MeasuringGrid(c_.session.meridians, box);
    layout->addWidget(grid_);
    auto* side = new QVBoxLayout;
    toggle_ = new QPushButton(box);
    toggle_->setFocusPolicy(Qt::NoFocus);
    toggle_->setMinimumWidth(110);
    connect(toggle_, &QPushButton::clicked, this, [this] { session_->ToggleGridMode(); });
    average_ = Field(box, 80);
    average_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* avgRow = new QHBoxLayout;
    avgRow->addWidget(new QLabel(QStringLiteral("Avg:"), box));
    avgRow->addWidget(average_);
    remeasure_ = new QPushButton(QStringLiteral("重测"), box);
    remeasure_->setToolTip(QStringLiteral("重新测量品质偏低的测定点"));
    remeasure_->setFocusPolicy(Qt::NoFocus);
    remeasure_->setEnabled(false);
    connect(remeasure_, &QPushButton::clicked, this, &MeasuringWindow::RunRemeasure);
    side->addStretch();
    side->addLayout(avgRow);
    side->addWidget(toggle_);
    side->addWidget(remeasure_);
    layout->addLayout(side);
    layout->addStretch();
    return box;
}

QAction* MeasuringWindow::InputAction(int input) const { return ChoiceWith(inputs_, input); }
QAction* MeasuringWindow::PotentialAction(bool high) const {
    return ChoiceWith(potentials_, high ? 1 : 0);
}
QAction* MeasuringWindow::ModeAction(bool automatic) const {
    return ChoiceWith(modes_, automatic ? 1 : 0);
}
QAction* MeasuringWindow::ProgrammeAction(bool user) const {
    return ChoiceWith(programmes_, user ? 1 : 0);
}
QAction* MeasuringWindow::SoundAction(Sound sound) const {
    return ChoiceWith(sounds_, static_cast<int>(sound));
}
QAction* MeasuringWindow::PictureAction(PictureKind kind) const {
    return ChoiceWith(pictures_, static_cast<int>(kind));
}

void MeasuringWindow::RunMeasurement() {
    RunThenClose([this] { session_->StartRun(); });
}

void MeasuringWindow::RunRemeasure() {
    RunThenClose([this] { session_->Remeasure(); });
}

void MeasuringWindow::OpenAnalysis() {
    if (!c_.analysis || session_->Running()) return;
    HideWhile(*this, c_.analysis);
    session_->AnalysisClosed();
    session_->Show();
}

void MeasuringWindow::OpenSave() {
    if (!c_.save || session_->Running()) return;
    RefreshGrid(GridMode::kValues);
    bool stored = false;
    HideWhile(*this, [this, &stored] { stored = c_.save(this); });
    session_->SaveClosed(stored);
    // A sign that the measurement was stored, and under whom.
    if (stored) {
        status_->setText(Q(records::StoredStatusText(
            c_.session.subject.CustNo, c_.session.subject.Name, c_.session.record.MeDate,
            SystemDateTimeFormat())));
    }
}

void MeasuringWindow::OpenRecords() {
    if (!c_.read || session_->Running()) return;
    bool loaded = false;
    HideWhile(*this, [this, &loaded] { loaded = c_.read(this); });
    session_->RecordsClosed(loaded);
}

void MeasuringWindow::OpenManualEntry() {
    if (!c_.manualEntry || session_->Running()) return;
    HideWhile(*this, [this] { c_.manualEntry(this); });
    session_->ManualEntryClosed();
}

void MeasuringWindow::OpenCompare() {
    if (!c_.compare || session_->Running()) return;
    HideWhile(*this, c_.compare);
    session_->Show();
}

void MeasuringWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!shownOnce_) {
        shownOnce_ = true;
        ResetGauge(0);
    }
}

bool MeasuringWindow::SessionRunning() const { return session_->Running(); }
void MeasuringWindow::RequestSessionStop() { session_->RequestStop(); }

void MeasuringWindow::SessionClosing() {
    session_->Closing();
    if (c_.storeOptions) c_.storeOptions(OptionsFrom(session_->Parameters()));
}

void OpenMeasuringWindow(QWidget* parent, MeasuringWindowContext context) {
    MeasuringWindow window(std::move(context), parent);
    window.exec();
}

}  // namespace olva::measuring
