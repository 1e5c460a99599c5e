#pragma once
// "疗程群组异动": the programme groups (OvProGP) in a read-only grid; "储存资料" keeps the
// chosen row as the current group, "  离  开" returns to the group current at opening.

#include <QDialog>

#include "programmes/programmeeditor.h"

class QPushButton;
class QTableWidget;

namespace olva::programmes {

class ProgrammeGroupDialog : public QDialog {
    Q_OBJECT
public:
    explicit ProgrammeGroupDialog(ProgrammeEditor& editor, QWidget* parent = nullptr);

    QTableWidget* Grid() const { return grid_; }
    QPushButton* SaveButton() const { return save_; }
    QPushButton* LeaveButton() const { return leave_; }

private:
    ProgrammeEditor& editor_;
    int groupAtOpening_;
    QTableWidget* grid_;
    QPushButton* save_;
    QPushButton* leave_;
};

}  // namespace olva::programmes
