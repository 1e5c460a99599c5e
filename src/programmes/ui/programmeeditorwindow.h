#pragma once
// "自订专家疗程": the user's programmes with their conditions, the current programme's
// description, picture and custom keys, the condition controls, and the tool buttons that
// add, change and delete programmes and conditions. A thin window over ProgrammeEditor.

#include <QDialog>
#include <array>
#include <map>
#include <string>

#include "model/tonekind.h"
#include "programmes/programmeeditor.h"
#include "programmes/ui/programmedialog.h"

class QCheckBox;
class QHBoxLayout;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace olva::programmes {

class ConditionPanel;

struct ProgrammeEditorContext {
    store::Database& db;  // the main database
    MessagePresenter& messages;
    ToneFn playTone;                    // may be empty
    LaunchFn launch;                    // may be empty: the keys then start nothing
};

class ProgrammeEditorWindow : public QDialog {
    Q_OBJECT
public:
    explicit ProgrammeEditorWindow(ProgrammeEditorContext context, QWidget* parent = nullptr);

    const ProgrammeEditor& Editor() const { return editor_; }
    QTableWidget* ProgrammeGrid() const { return programmeGrid_; }
    QTableWidget* ConditionGrid() const { return conditionGrid_; }
    QLabel* Totals() const { return totals_; }
    QLabel* GroupName() const { return groupName_; }
    QLabel* Status() const { return status_; }
    QPlainTextEdit* Description() const { return description_; }
    QLabel* Picture() const { return picture_; }
    QCheckBox* ScaledBox() const { return scaled_; }
    QLabel* ScaledWords() const { return scaledWords_; }
    QPushButton* PictureChange() const { return pictureChange_; }
    QPushButton* PictureClear() const { return pictureClear_; }
    QPushButton* CustomKey(int k) const { return keys_[k - 1]; }
    ConditionPanel* Conditions() const { return conditionPanel_; }
    // The tool buttons by caption ("新增疗程", "放  弃", ...).
    QPushButton* Tool(const QString& caption) const { return tools_.at(caption); }

    // Tests replace the picture file dialog.
    std::function<QString()> choosePictureFile;
    // Tests reach the dialogs this window opens while they are open.
    std::function<void(ProgrammeDialog&)> onProgrammeDialog;
    std::function<void(QDialog&)> onGroupDialog;

    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPushButton* AddTool(QHBoxLayout* row, const QString& caption);
    void Refresh();
    void ShowProgramme();
    void ShowCondition();
    void ShowPicture();
    void UpdateButtons();
    void FocusGrid(EditorFocus focus);
    void OpenProgrammeDialog(bool isNew);
    void OpenGroupDialog();
    void DeleteProgramme();
    void DeleteCondition();
    void BeginCondition(bool add);
    void Confirm();
    void Abandon();
    void StartKey(int k);
    // Runs a database action; an error ends it with the message window and a fresh view.
    void Guarded(const std::function<void()>& action);

    ProgrammeEditorContext context_;
    ProgrammeEditor editor_;
    std::string pictureBytes_;
    QTableWidget* programmeGrid_;
    QTableWidget* conditionGrid_;
    QLabel* totals_;
    QLabel* groupName_;
    QLabel* status_;
    QPlainTextEdit* description_;
    QLabel* picture_;
    QCheckBox* scaled_;
    QLabel* scaledWords_ = nullptr;
    QPushButton* pictureChange_;
    QPushButton* pictureClear_;
    std::array<QPushButton*, 4> keys_{};
    ConditionPanel* conditionPanel_;
    std::map<QString, QPushButton*> tools_;
    bool refreshing_ = false;
};

// Opens the editor modally over the main window and returns when it is closed.
void OpenProgrammeEditor(QWidget* parent, ProgrammeEditorContext context);

}  // namespace olva::programmes
