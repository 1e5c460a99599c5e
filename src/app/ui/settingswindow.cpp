#include "app/ui/settingswindow.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "settings/settingsfile.h"
#include "app/ui/launchexternal.h"
#include "widgets/screenfit.h"

namespace olva {
namespace {

std::string Trimmed(const QLineEdit* field) { return field->text().trimmed().toStdString(); }

QLabel* NoteLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(0, 0, 160));
    label->setPalette(palette);
    return label;
}

}  // namespace

SettingsWindow::SettingsWindow(Settings& settings, std::filesystem::path dataFolder,
                               MessagePresenter& messages, QWidget* parent, Launcher launcher)
    : QDialog(parent),
      settings_(settings),
      dataFolder_(std::move(dataFolder)),
      messages_(messages),
      launcher_(launcher ? std::move(launcher) : Launcher(&LaunchExternal)) {
    setWindowTitle(QStringLiteral("用户基本资料设定"));
    setModal(true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    pages_ = new QTabWidget(this);
    const int userPage = pages_->addTab(BuildUserPage(), QStringLiteral("用户资料"));
    pages_->setTabToolTip(userPage, QStringLiteral("用户基本资料设定"));
    const int buttonsPage = pages_->addTab(BuildButtonsPage(), QStringLiteral("附挂功能"));
    pages_->setTabToolTip(buttonsPage, QStringLiteral("系统附挂执行程式设定"));

    save_ = new QPushButton(QStringLiteral("储存资料"), this);
    save_->setToolTip(QStringLiteral("储存用户基本资料"));
    leave_ = new QPushButton(QStringLiteral("  离开  "), this);
    leave_->setToolTip(QStringLiteral("离开基本资料异动系统"));
    save_->setAutoDefault(false);
    leave_->setAutoDefault(false);
    connect(save_, &QPushButton::clicked, this, &SettingsWindow::Save);
    connect(leave_, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(save_);
    buttons->addWidget(leave_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages_, 1);
    layout->addLayout(buttons);
    FitToScreen(*this, QSize(820, 360));
}

QLineEdit* SettingsWindow::NewField(const std::string& text) {
    auto* field = new QLineEdit(QString::fromStdString(text));
    field->setCursorPosition(0);  // long texts show their beginning
    // The hint follows the text so that long paths can be read in full.
    field->setToolTip(field->text());
    connect(field, &QLineEdit::textChanged, field, &QWidget::setToolTip);
    return field;
}

void SettingsWindow::ShowReportHeaderFields() {
    pages_->setCurrentIndex(0);
    QLineEdit* organisation = userFields_[2];
    organisation->setFocus();
    organisation->selectAll();
}

QWidget* SettingsWindow::BuildUserPage() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    struct Line {
        const char* label;
        const char* note;
        const std::string& value;
    };
    const Line lines[] = {
        {"用户名称1:", "(本资料将显示在萤幕主画面底部)", settings_.systemTitle},
        {"用户名称2:", "(本资料将打印在报表抬头的第一行)", settings_.reportTitle},
        {"用户资料1:", "(本资料将在打印报表时显示在第二行)", settings_.userLine1},
        {"用户资料2:", "(本资料将在打印报表时显示在第三行)", settings_.userLine2},
    };
    for (int i = 0; i < 4; ++i) {
        QLineEdit* field = NewField(lines[i].value);
        userFields_[static_cast<std::size_t>(i)] = field;
        grid->addWidget(new QLabel(QString::fromUtf8(lines[i].label), page), 2 * i, 0);
        grid->addWidget(field, 2 * i, 1);
        grid->addWidget(NoteLabel(QString::fromUtf8(lines[i].note), page), 2 * i + 1, 1);
    }
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(8, 1);
    return page;
}

QWidget* SettingsWindow::BuildButtonsPage() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    const char* headings[] = {"说明", "执行功能程序", "参数与档案", "测试"};
    const int headingColumns[] = {1, 2, 4, 6};
    for (int i = 0; i < 4; ++i) {
        auto* heading = new QLabel(QString::fromUtf8(headings[i]), page);
        heading->setAlignment(Qt::AlignCenter);
        grid->addWidget(heading, 0, headingColumns[i], 1, i == 1 || i == 2 ? 2 : 1);
    }
    for (int n = 1; n <= kFunctionButtonCount; ++n) {
        const FunctionButton& button = settings_.functionButtons[Row(n)];
        ButtonRow& row = rows_[Row(n)];
        row.box = new QCheckBox(QStringLiteral("程序 %1").arg(n), page);
        const std::string& flags = settings_.functionButtonFlags;
        row.box->setChecked(Row(n) < flags.size() && flags[Row(n)] == '1');
        row.description = NewField(button.description);
        row.program = NewField(button.program);
        row.parameter = NewField(button.parameter);
        row.programBrowse = new QToolButton(page);
        row.programBrowse->setText(QStringLiteral("..."));
        row.programBrowse->setToolTip(QStringLiteral("设定执行程序或功能"));
        row.parameterBrowse = new QToolButton(page);
        row.parameterBrowse->setText(QStringLiteral("..."));
        row.parameterBrowse->setToolTip(QStringLiteral("设定参数或外部档案"));
        row.test = new QPushButton(QStringLiteral("测试"), page);
        row.test->setToolTip(QStringLiteral("连结功能测试"));
        row.test->setAutoDefault(false);

        grid->addWidget(row.box, n, 0);
        grid->addWidget(row.description, n, 1);
        grid->addWidget(row.program, n, 2);
        grid->addWidget(row.programBrowse, n, 3);
        grid->addWidget(row.parameter, n, 4);
        grid->addWidget(row.parameterBrowse, n, 5);
        grid->addWidget(row.test, n, 6);

        QLineEdit* program = row.program;
        QLineEdit* parameter = row.parameter;
        connect(row.programBrowse, &QToolButton::clicked, this,
                [this, program] { Browse(program, FileKind::kProgram); });
        connect(row.parameterBrowse, &QToolButton::clicked, this,
                [this, parameter] { Browse(parameter, FileKind::kAnyFile); });
        connect(row.test, &QPushButton::clicked, this,
                [this, program, parameter] { launcher_(Trimmed(program), Trimmed(parameter)); });
    }
    grid->setColumnStretch(1, 3);
    grid->setColumnStretch(2, 3);
    grid->setColumnStretch(4, 3);
    grid->setRowStretch(kFunctionButtonCount + 1, 1);
    return page;
}

void SettingsWindow::Browse(QLineEdit* field, FileKind kind) {
    const QFileInfo current(field->text().trimmed());
    const QString start = current.exists() ? current.absolutePath() : QDir::homePath();
    const QString chosen = ChooseFileToOpen(
        this, kind == FileKind::kProgram ? "设定执行程序或功能" : "设定参数或外部档案", start, kind);
    if (!chosen.isEmpty()) field->setText(QDir::toNativeSeparators(chosen));
}

void SettingsWindow::Save() {
    settings_.systemTitle = userFields_[0]->text().toStdString();
    settings_.reportTitle = userFields_[1]->text().toStdString();
    settings_.userLine1 = userFields_[2]->text().toStdString();
    settings_.userLine2 = userFields_[3]->text().toStdString();
    std::string flags;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        const ButtonRow& row = rows_[i];
        flags += row.box->isChecked() ? '1' : '0';
        FunctionButton& button = settings_.functionButtons[i];
        button.description = Trimmed(row.description);
        button.program = Trimmed(row.program);
        button.parameter = Trimmed(row.parameter);
    }
    settings_.functionButtonFlags = flags;
    // A failed write is reported inside; the values stay in memory for this run.
    SaveSettings(dataFolder_, settings_, messages_);
    emit systemTitleChanged(QString::fromStdString(settings_.systemTitle));
    accept();
}

}  // namespace olva
