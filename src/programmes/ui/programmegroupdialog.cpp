#include "programmes/ui/programmegroupdialog.h"
#include "widgets/captions.h"
#include "widgets/screenfit.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace olva::programmes {

ProgrammeGroupDialog::ProgrammeGroupDialog(ProgrammeEditor& editor, QWidget* parent)
    : QDialog(parent), editor_(editor), groupAtOpening_(editor.CurrentGroup()) {
    setWindowTitle("疗程群组异动");
    setModal(true);
    const std::vector<ProgrammeGroup>& groups = editor.Groups();
    grid_ = new QTableWidget(static_cast<int>(groups.size()), 2, this);
    grid_->setHorizontalHeaderLabels({"群组编号", "群组名称"});
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    grid_->setColumnWidth(0, 140);
    for (int r = 0; r < static_cast<int>(groups.size()); ++r) {
        grid_->setItem(r, 0, new QTableWidgetItem(QString::fromStdString(groups[r].ProGrp)));
        grid_->setItem(r, 1, new QTableWidgetItem(QString::fromStdString(groups[r].ProName)));
    }
    if (groupAtOpening_ >= 0) grid_->selectRow(groupAtOpening_);

    save_ = new QPushButton("储存资料", this);
    leave_ = new QPushButton(Padded(kLeaveCaption, 2, 0), this);
    for (QPushButton* b : {save_, leave_}) {
        b->setAutoDefault(false);
        b->setMinimumSize(100, 30);
    }
    connect(save_, &QPushButton::clicked, this, [this] {
        editor_.SetCurrentGroup(grid_->currentRow());
        accept();
    });
    connect(leave_, &QPushButton::clicked, this, [this] {
        editor_.SetCurrentGroup(groupAtOpening_);
        reject();
    });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(save_);
    buttons->addWidget(leave_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid_, 1);
    layout->addLayout(buttons);
    FitToScreen(*this, QSize(460, 360));
}

}  // namespace olva::programmes
