#pragma once
// "专家疗程异动": the master data of one programme. A new programme gets its number here
// (refused when another programme has it, ignoring case); a programme being changed keeps
// its number. Four program rows each with a tick, a caption, the program and its
// parameters, and "测试", which starts the program only when pressed.

#include <QDialog>
#include <array>
#include <functional>
#include <string>

#include "programmes/programmeeditor.h"
#include "widgets/filedialogs.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace olva::programmes {

using LaunchFn = std::function<void(const std::string& program, const std::string& parameter)>;

class ProgrammeDialog : public QDialog {
    Q_OBJECT
public:
    // `fields` fills the dialog; `isNew` leaves the number editable.
    ProgrammeDialog(ProgrammeEditor& editor, MessagePresenter& messages, LaunchFn launch,
                    const ProgrammeFields& fields, bool isNew, QWidget* parent = nullptr);

    ProgrammeFields Fields() const;
    // Where a picture or program file is chosen; tests replace the file dialog.
    std::function<QString(FileKind kind)> chooseFile;

    QLineEdit* Number() const { return number_; }
    QLineEdit* Name() const { return name_; }
    QPlainTextEdit* Description() const { return description_; }
    QCheckBox* OwnSize() const { return ownSize_; }
    QCheckBox* KeyTick(int k) const { return ticks_[k - 1]; }
    QLineEdit* KeyCaption(int k) const { return captions_[k - 1]; }
    QLineEdit* KeyProgram(int k) const { return programs_[k - 1]; }
    QLineEdit* KeyParameter(int k) const { return parameters_[k - 1]; }
    QPushButton* TestButton(int k) const { return tests_[k - 1]; }
    QPushButton* SaveButton() const { return save_; }
    QPushButton* LeaveButton() const { return leave_; }
    QLabel* Picture() const { return picture_; }

private:
    void Save();
    void ShowPicture();
    void ChooseInto(QLineEdit* edit, FileKind kind);

    ProgrammeEditor& editor_;
    MessagePresenter& messages_;
    LaunchFn launch_;
    bool isNew_;
    std::string pictureBytes_;
    QLineEdit* number_;
    QLineEdit* name_;
    QPlainTextEdit* description_;
    QLabel* picture_;
    QCheckBox* ownSize_;
    std::array<QCheckBox*, 4> ticks_{};
    std::array<QLineEdit*, 4> captions_{};
    std::array<QLineEdit*, 4> programs_{};
    std::array<QLineEdit*, 4> parameters_{};
    std::array<QPushButton*, 4> tests_{};
    QPushButton* save_;
    QPushButton* leave_;
};

}  // namespace olva::programmes
