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

#include "app/ui/launchexternal.h"
#include "settings/settingsfile.h"
#include "widgets/screenfit.h"

namespace olva {
namespace {

std::string Text(const QLineEdit* field) { return field->text().toStdString(); }

void SetText(QLineEdit* field, const std::string& text) {
    field->setText(QString::fromStdString(text));
    field->setCursorPosition(0);  // long texts show their beginning
}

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
      session_(
          settings, *this, messages,
          [file = SettingsFilePath(dataFolder)](const Settings& next) {
              return SaveSettingsFile(file, next);
          },
          [this](const UserSettings& values) { settings_.user = values; },
          launcher ? std::move(launcher) : Launcher(&LaunchExternal)) {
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
    connect(save_, &QPushButton::clicked, this, [this] { session_.Save(Typed()); });
    connect(leave_, &QPushButton::clicked, this, [this] { session_.Leave(); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(save_);
    buttons->addWidget(leave_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages_, 1);
    layout->addLayout(buttons);
    FitToScreen(*this, QSize(820, 360));
    session_.Open();
}

QLineEdit* SettingsWindow::NewField() {
    auto* field = new QLineEdit;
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
    };
    const Line lines[] = {
        {"用户名称1:", "(本资料将显示在萤幕主画面底部)"},
        {"用户名称2:", "(本资料将打印在报表抬头的第一行)"},
        {"用户资料1:", "(本资料将在打印报表时显示在第二行)"},
        {"用户资料2:", "(本资料将在打印报表时显示在第三行)"},
    };
    for (int i = 0; i < 4; ++i) {
        QLineEdit* field = NewField();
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
        ButtonRow& row = rows_[Row(n)];
        row.box = new QCheckBox(QStringLiteral("程序 %1").arg(n), page);
        row.description = NewField();
        row.program = NewField();
        row.parameter = NewField();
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
                [this, n] { session_.Test(TypedRow(Row(n))); });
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

FunctionButtonRow SettingsWindow::TypedRow(std::size_t index) const {
    const ButtonRow& row = rows_.at(index);
    return {row.box->isChecked(), Text(row.description), Text(row.program), Text(row.parameter)};
}

UserSettingsForm SettingsWindow::Typed() const {
    UserSettingsForm form;
    form.systemTitle = Text(userFields_[0]);
    form.reportTitle = Text(userFields_[1]);
    form.userLine1 = Text(userFields_[2]);
    form.userLine2 = Text(userFields_[3]);
    for (std::size_t i = 0; i < rows_.size(); ++i) form.rows[i] = TypedRow(i);
    return form;
}

void SettingsWindow::ShowForm(const UserSettingsForm& form) {
    SetText(userFields_[0], form.systemTitle);
    SetText(userFields_[1], form.reportTitle);
    SetText(userFields_[2], form.userLine1);
    SetText(userFields_[3], form.userLine2);
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        const FunctionButtonRow& shown = form.rows[i];
        ButtonRow& row = rows_[i];
        row.box->setChecked(shown.ticked);
        SetText(row.description, shown.description);
        SetText(row.program, shown.program);
        SetText(row.parameter, shown.parameter);
    }
}

void SettingsWindow::ShowSystemTitle(const std::string& title) {
    emit systemTitleChanged(QString::fromStdString(title));
}

void SettingsWindow::Close(bool saved) {
    if (saved) {
        accept();
    } else {
        reject();
    }
}

}  // namespace olva
