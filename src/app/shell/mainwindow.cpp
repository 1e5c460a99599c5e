#include "app/shell/mainwindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include "settings/settings.h"
#include "app/shell/aboutbox.h"
#include "app/shell/artwork.h"
#include "app/shell/branding.h"
#include "app/shell/instrumentcheckwindow.h"
#include "app/shell/picturearea.h"
#include "app/shell/shellbackend.h"
#include "app/shell/traynotifier.h"
#include "device/instrument.h"
#include "model/messages.h"

namespace olva {
namespace {

constexpr const char* kCloseQuestion = "您确定要结束本系统吗?";

void SetHint(QAction* action, const QString& hint) {
    action->setToolTip(hint);
    action->setStatusTip(hint);
}

// The locator and the calibration talk to the instrument at once when they open.
bool NeedsInstrument(Feature feature) {
    return feature == Feature::kLocator || feature == Feature::kCalibration;
}

}  // namespace

MainWindow::MainWindow(ShellBackend& backend, MessagePresenter& messages, TrayNotifier& tray,
                       QWidget* parent)
    : QMainWindow(parent), backend_(backend), messages_(messages), tray_(tray) {
    setWindowTitle(QString::fromUtf8(branding::kWindowTitle));
    setWindowIcon(ProgramIcon());
    tray_.SetNoticeSink([this](const QString& text, int timeoutMs) { ShowNotice(text, timeoutMs); });
    // The instrument's state stays in view in the status bar, with or without a tray.
    instrumentIndicator_ = new QLabel;
    connect(&tray_, &TrayNotifier::StateChanged, this, &MainWindow::ShowInstrumentState);
    tray_.SetTrayState(false, std::string(kMakerLine) + "\n" + kProductName + " is off-line !!");

    about_ = new AboutBox(this);
    about_->SetInfoSource([this] { return backend_.AboutInfo(); });
    about_->SetWebAddress(QString::fromUtf8(kDefaultWebAddress));
    about_->SetWebOpener(
        [this](const QString& address) { backend_.LaunchExternal("", address.toStdString()); });
    SetFeatureOpener(Feature::kAbout, [this](QWidget*) { about_->exec(); });
    SetFeatureOpener(Feature::kSettings, nullptr);

    BuildToolbar();
    BuildMenus();
    BuildCentralArea();
    RefreshFeatureActions();
    statusTitle_ = new QLabel;
    databaseInUse_ = new QLabel;
    statusBar()->addPermanentWidget(databaseInUse_);
    statusBar()->addPermanentWidget(statusTitle_);
    statusBar()->addPermanentWidget(instrumentIndicator_);

    // The toolbar stays disabled and most menus hidden until the start-up has succeeded.
    SetToolbarEnabled(false);
    for (QAction* menu : startupHiddenMenus_) menu->setVisible(false);

    backend_.Create();
    statusTitle_->setText(QString::fromStdString(backend_.CurrentSettings().user.systemTitle));
    UpdateFunctionButtons();
    tray_.Show();
}

MainWindow::~MainWindow() = default;

QAction* MainWindow::AddFeatureAction(QToolBar* bar, Feature feature, const QString& caption,
                                      const QString& hint, QIcon icon) {
    QAction* action = bar->addAction(icon, caption);
    SetHint(action, hint);
    connect(action, &QAction::triggered, this, [this, feature] { OpenFeature(feature); });
    featureActions_.emplace(feature, action);
    toolActions_[caption] = action;
    return action;
}

void MainWindow::BuildToolbar() {
    toolbar_ = addToolBar(QStringLiteral("toolbar"));
    toolbar_->setObjectName("MainToolbar");
    toolbar_->setMovable(false);
    toolbar_->setFloatable(false);
    toolbar_->setIconSize(QSize(40, 40));
    toolbar_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    toolbar_->setContextMenuPolicy(Qt::PreventContextMenu);

    AddFeatureAction(toolbar_, Feature::kMeasure, "经络测量", "经络能量测量",
                     ToolIcon(ToolImage::kMeasure));
    AddFeatureAction(toolbar_, Feature::kMultiCompare, "多重比对", "多重经络能量比对",
                     ToolIcon(ToolImage::kMultiCompare));
    AddFeatureAction(toolbar_, Feature::kLocator, "穴道定位", "全身穴道精密定位",
                     ToolIcon(ToolImage::kLocator));
    AddFeatureAction(toolbar_, Feature::kExplanation, "经络解说", "各经络相关资料图例解说",
                     ToolIcon(ToolImage::kExplanation));
    AddFeatureAction(toolbar_, Feature::kProgrammes, "专家疗程", "自订专家疗程系统",
                     ToolIcon(ToolImage::kProgrammes));
    AddFeatureAction(toolbar_, Feature::kCalibration, "数位校准", "仪器自动数位校准系统",
                     ToolIcon(ToolImage::kCalibration));
    AddFeatureAction(toolbar_, Feature::kRecords, "资料处理", "读取或修改资料",
                     ToolIcon(ToolImage::kRecords));
    AddFeatureAction(toolbar_, Feature::kTransfer, "档案处理", "资料导入/导出",
                     ToolIcon(ToolImage::kTransfer));
    toolbar_->addSeparator();
    for (int n = 1; n <= 6; ++n) {
        const QString caption = QStringLiteral("功能%1").arg(n);
        QAction* action = toolbar_->addAction(ToolIcon(ToolImage::kFunction, n), caption);
        connect(action, &QAction::triggered, this, [this, n] { RunFunctionButton(n); });
        functionActions_[n - 1] = action;
        toolActions_[caption] = action;
    }
    toolbar_->addSeparator();
    QAction* leave = toolbar_->addAction(ToolIcon(ToolImage::kExit), "离开系统");
    SetHint(leave, "退出O.L.V.A.系统执行");
    connect(leave, &QAction::triggered, this, &MainWindow::LeaveSystem);
    toolActions_["离开系统"] = leave;
}

void MainWindow::BuildMenus() {
    QMenuBar* bar = menuBar();
    auto topLevel = [&](Feature feature, const QString& caption, const QString& hint) {
        QAction* action = bar->addAction(caption);
        if (!hint.isEmpty()) SetHint(action, hint);
        connect(action, &QAction::triggered, this, [this, feature] { OpenFeature(feature); });
        featureActions_.emplace(feature, action);
        menuActions_[caption] = action;
        return action;
    };
    startupHiddenMenus_ << topLevel(Feature::kMeasure, "经络测量", "经络能量检测");
    startupHiddenMenus_ << topLevel(Feature::kMultiCompare, "多重比对", QString());
    startupHiddenMenus_ << topLevel(Feature::kLocator, "穴道定位", QString());
    startupHiddenMenus_ << topLevel(Feature::kExplanation, "经络解说", QString());
    topLevel(Feature::kRecords, "资料处理", "读取或修改资料");

    QMenu* support = bar->addMenu("系统支援");
    support->menuAction()->setStatusTip("系统支援与服务");
    support->menuAction()->setToolTip("系统支援与服务");
    support->setToolTipsVisible(true);
    startupHiddenMenus_ << support->menuAction();
    menuActions_["系统支援"] = support->menuAction();
    auto item = [&](Feature feature, const QString& caption, const QString& hint) {
        QAction* action = support->addAction(caption);
        if (!hint.isEmpty()) SetHint(action, hint);
        connect(action, &QAction::triggered, this, [this, feature] { OpenFeature(feature); });
        featureActions_.emplace(feature, action);
        menuActions_[caption] = action;
    };
    item(Feature::kProgrammes, "专家疗程设定", QString());
    item(Feature::kCalibration, "数位校准系统", QString());
    item(Feature::kTransfer, "档案导入/导出", "客户及检测资料处理");
    item(Feature::kBackup, "数据备份与还原", "主数据库的每日备份，立即备份或还原");
    item(Feature::kSettings, "用户资料设定", "用户连结与资料设定");
    if (backend_.CanTogglePlug()) {
        // Demonstrations: pull the simulated instrument out and plug it in again.
        // F12 itself is caught for the whole program by eventFilter; the menu shows it.
        QAction* plug = support->addAction("模拟仪器插拔\tF12");
        connect(plug, &QAction::triggered, this, [this] { backend_.TogglePlug(); });
        menuActions_["模拟仪器插拔"] = plug;
        qApp->installEventFilter(this);
    }
    support->addSeparator();
    QAction* leave = support->addAction("离开系统");
    connect(leave, &QAction::triggered, this, &MainWindow::LeaveSystem);
    menuActions_["离开系统"] = leave;

    QAction* about = bar->addAction("关于版本");
    connect(about, &QAction::triggered, this, [this] { OpenFeature(Feature::kAbout); });
    featureActions_.emplace(Feature::kAbout, about);
    menuActions_["关于版本"] = about;
    startupHiddenMenus_ << about;
}

void MainWindow::BuildCentralArea() {
    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new PictureArea, 1);

    auto* footer = new QWidget;
    footer->setObjectName("Footer");
    footer->setAutoFillBackground(true);
    QPalette palette = footer->palette();
    palette.setColor(QPalette::Window, QColor(0, 96, 96));
    palette.setColor(QPalette::WindowText, Qt::white);
    footer->setPalette(palette);
    auto* lines = new QVBoxLayout(footer);
    lines->setContentsMargins(16, 6, 16, 6);
    lines->setSpacing(2);
    auto* product = new QLabel(QString::fromUtf8(branding::kProductLine));
    QFont bold = product->font();
    bold.setBold(true);
    product->setFont(bold);
    lines->addWidget(product);
    lines->addWidget(new QLabel(QString::fromUtf8(branding::kMakerLine)));
    const QString web = QString::fromUtf8(kDefaultWebAddress);
    auto* webLine = new QLabel(
        QStringLiteral("<a style='color:#ffe08a' href=\"web\">%1</a>").arg(web.toHtmlEscaped()));
    webLine->setObjectName("WebLine");
    webLine->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    connect(webLine, &QLabel::linkActivated, this,
            [this, web] { backend_.LaunchExternal("", web.toStdString()); });
    lines->addWidget(webLine);
    layout->addWidget(footer);
    setCentralWidget(central);
}

void MainWindow::SetFeatureOpener(Feature feature, FeatureOpener opener) {
    openers_[feature] = std::move(opener);
    RefreshFeatureActions();
}

void MainWindow::RefreshFeatureActions() {
    // An entry whose window is not built yet stays visible but disabled.
    for (auto& [feature, action] : featureActions_) {
        auto it = openers_.find(feature);
        action->setEnabled(it != openers_.end() && it->second != nullptr);
    }
}

void MainWindow::SetToolbarEnabled(bool enabled) {
    if (!toolbar_) return;
    const bool changed = toolbar_->isEnabled() != enabled;
    toolbar_->setEnabled(enabled);
    if (changed) emit ToolbarEnabledChanged(enabled);
}

bool MainWindow::ToolbarEnabled() const { return toolbar_ && toolbar_->isEnabled(); }

QAction* MainWindow::ToolAction(const QString& caption) const {
    auto it = toolActions_.find(caption);
    return it == toolActions_.end() ? nullptr : it->second;
}

QAction* MainWindow::MenuAction(const QString& caption) const {
    auto it = menuActions_.find(caption);
    return it == menuActions_.end() ? nullptr : it->second;
}

QString MainWindow::StatusTitle() const { return statusTitle_->text(); }

void MainWindow::UpdateFunctionButtons() {
    const Settings& settings = backend_.CurrentSettings();
    for (int n = 1; n <= kFunctionButtonCount; ++n) {
        QAction* action = functionActions_[n - 1];
        action->setVisible(settings.user.functionButtons.Visible(n));
        const FunctionButton& entry = settings.user.functionButtons.buttons[n - 1];
        SetHint(action, QString::fromStdString(entry.description));
    }
}

void MainWindow::OpenFeature(Feature feature) {
    if (NeedsInstrument(feature) && !backend_.InstrumentOnline()) {
        messages_.ShowMessage(kInformImportant, kOfflineMessage);
        return;
    }
    auto it = openers_.find(feature);
    if (it == openers_.end() || !it->second) return;
    SetToolbarEnabled(false);
    // Whatever goes wrong in the window, the action ends here with the message and the
    // toolbar comes back.
    try {
        it->second(this);
    } catch (const std::exception& e) {
        messages_.ShowMessage(kInformImportant, backend_.ErrorMessage(e));
    }
    if (feature == Feature::kSettings) {
        statusTitle_->setText(QString::fromStdString(backend_.CurrentSettings().user.systemTitle));
        UpdateFunctionButtons();
    }
    SetToolbarEnabled(true);
}

void MainWindow::ShowInstrumentState(bool online) {
    instrumentIndicator_->setText(online ? QStringLiteral("仪器：联机")
                                         : QStringLiteral("仪器：脱机"));
    instrumentIndicator_->setStyleSheet(online ? QStringLiteral("color: rgb(0,128,0);")
                                               : QStringLiteral("color: rgb(192,0,0);"));
}

QString MainWindow::InstrumentIndicator() const { return instrumentIndicator_->text(); }

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_F12 && key->modifiers() == Qt::NoModifier &&
            !key->isAutoRepeat() && backend_.CanTogglePlug()) {
            backend_.TogglePlug();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::RunFunctionButton(int button) {
    const FunctionButton& entry =
        backend_.CurrentSettings().user.functionButtons.buttons.at(button - 1);
    SetToolbarEnabled(false);
    backend_.LaunchExternal(entry.program, entry.parameter);
    SetToolbarEnabled(true);
}

void MainWindow::LeaveSystem() {
    SetToolbarEnabled(false);
    close();
}

void MainWindow::ShowNotice(const QString& text, int timeoutMs) {
    if (text.isEmpty()) {
        statusBar()->clearMessage();
    } else {
        statusBar()->showMessage(text, timeoutMs);
    }
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!startupPending_) return;
    startupPending_ = false;
    // The status window runs once the main window is on screen.
    QTimer::singleShot(0, this, &MainWindow::RunFirstActivation);
}

void MainWindow::RunFirstActivation() {
    backend_.EndStartupPending();
    {
        InstrumentCheckWindow check(this);
        check.SetWork([this, &check] { ready_ = backend_.RunStartup(check); });
        emit StatusWindowCreated(&check);
        check.exec();
    }
    activationDone_ = true;
    databaseInUse_->setText(QString::fromStdString(backend_.DatabaseInUse()));
    if (ready_) {
        SetToolbarEnabled(true);
        for (QAction* menu : startupHiddenMenus_) menu->setVisible(true);
    } else {
        // A failed database start-up ends the program without the closing question.
        QApplication::restoreOverrideCursor();
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    }
    emit StartupFinished(ready_);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (closed_) {
        event->accept();
        return;
    }
    if (!activationDone_ && !startupPending_) {
        // The start-up is still running; it ends the program itself when it fails.
        event->ignore();
        return;
    }
    if (ready_) {
        backend_.PlayTone(ToneKind::kWarning);
        if (!messages_.ShowMessage(kAskAttention, kCloseQuestion)) {
            SetToolbarEnabled(true);
            event->ignore();
            return;
        }
        backend_.SendCommand("X0000");
    }
    closed_ = true;
    backend_.CloseDatabases();
    SetToolbarEnabled(false);
    tray_.Hide();
    event->accept();
}

}  // namespace olva
