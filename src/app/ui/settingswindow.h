#pragma once
// "用户基本资料设定": the user's titles and report lines, and the six function buttons
// that start external programs. The window shows and forwards; its session keeps the rules
// and writes the settings file.

#include <QDialog>
#include <array>
#include <filesystem>
#include <functional>
#include <string>

#include "settings/settings.h"
#include "settings/settingssession.h"
#include "settings/settingsview.h"
#include "widgets/filedialogs.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace olva {

class MessagePresenter;

class SettingsWindow : public QDialog, private SettingsView {
    Q_OBJECT
public:
    // Called by a test button with the row's program and parameter, trimmed.
    using Launcher = SettingsSession::Launcher;

    // A save keeps the new titles and buttons in settings and writes the settings file in
    // dataFolder.
    SettingsWindow(Settings& settings, std::filesystem::path dataFolder, MessagePresenter& messages,
                   QWidget* parent = nullptr, Launcher launcher = {});

    QTabWidget* pages() const { return pages_; }
    // Opens on the user page with the cursor in the organisation line of the report header.
    void ShowReportHeaderFields();
    // The four user fields: system title, report title, user line 1, user line 2.
    QLineEdit* userField(int index) const {
        return userFields_.at(static_cast<std::size_t>(index));
    }
    // Row n = 1 ... 6 of the function buttons page.
    QCheckBox* buttonBox(int n) const { return rows_.at(Row(n)).box; }
    QLineEdit* descriptionField(int n) const { return rows_.at(Row(n)).description; }
    QLineEdit* programField(int n) const { return rows_.at(Row(n)).program; }
    QLineEdit* parameterField(int n) const { return rows_.at(Row(n)).parameter; }
    QToolButton* programBrowseButton(int n) const { return rows_.at(Row(n)).programBrowse; }
    QToolButton* parameterBrowseButton(int n) const { return rows_.at(Row(n)).parameterBrowse; }
    QPushButton* testButton(int n) const { return rows_.at(Row(n)).test; }
    QPushButton* saveButton() const { return save_; }
    QPushButton* leaveButton() const { return leave_; }

signals:
    // After a save: the text for the main window's status bar.
    void systemTitleChanged(const QString& title);

private:
    struct ButtonRow {
        QCheckBox* box = nullptr;
        QLineEdit* description = nullptr;
        QLineEdit* program = nullptr;
        QToolButton* programBrowse = nullptr;
        QLineEdit* parameter = nullptr;
        QToolButton* parameterBrowse = nullptr;
        QPushButton* test = nullptr;
    };
    static std::size_t Row(int n) { return static_cast<std::size_t>(n - 1); }

    QWidget* BuildUserPage();
    QWidget* BuildButtonsPage();
    QLineEdit* NewField();
    void Browse(QLineEdit* field, FileKind kind);
    UserSettingsForm Typed() const;
    FunctionButtonRow TypedRow(std::size_t row) const;

    // SettingsView
    void ShowForm(const UserSettingsForm& form) override;
    void ShowSystemTitle(const std::string& title) override;
    void Close(bool saved) override;

    Settings& settings_;
    SettingsSession session_;
    QTabWidget* pages_ = nullptr;
    std::array<QLineEdit*, 4> userFields_{};
    std::array<ButtonRow, kFunctionButtonCount> rows_{};
    QPushButton* save_ = nullptr;
    QPushButton* leave_ = nullptr;
};

}  // namespace olva
