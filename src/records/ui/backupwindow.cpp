#include "records/ui/backupwindow.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "widgets/captions.h"
#include "widgets/qtformat.h"
#include "widgets/screenfit.h"

namespace olva::records {

BackupWindow::BackupWindow(BackupContext context, QWidget* parent)
    : QDialog(parent), context_(std::move(context)), session_(context_, *this) {
    setWindowTitle("数据备份与还原");
    setModal(true);
    FitToScreen(*this, QSize(640, 460));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(Q(session_.FolderNote())));
    list_ = new QTableWidget(0, 4);
    list_->setHorizontalHeaderLabels({"日期", "时间", "种类", "大小"});
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->verticalHeader()->hide();
    list_->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(list_, 1);
    status_ = new QLabel;
    status_->setObjectName("StatusLine");
    status_->setWordWrap(true);
    layout->addWidget(status_);
    auto* buttons = new QHBoxLayout;
    backup_ = new QPushButton("立即备份");
    restore_ = new QPushButton("还原");
    auto* leave = new QPushButton(Padded(kLeaveCaption, 2, 2));
    buttons->addWidget(backup_);
    buttons->addWidget(restore_);
    buttons->addStretch(1);
    buttons->addWidget(leave);
    layout->addLayout(buttons);
    connect(backup_, &QPushButton::clicked, this, &BackupWindow::BackupNow);
    connect(restore_, &QPushButton::clicked, this, &BackupWindow::RestoreSelected);
    connect(leave, &QPushButton::clicked, this, &QDialog::reject);
    connect(list_, &QTableWidget::itemSelectionChanged, this,
            [this] { restore_->setEnabled(!list_->selectedItems().isEmpty()); });
    session_.Open();
}

void BackupWindow::ShowBackups(const std::vector<store::BackupEntry>& entries) {
    list_->setRowCount(static_cast<int>(entries.size()));
    const QLocale locale;
    for (int row = 0; row < list_->rowCount(); ++row) {
        const store::BackupEntry& e = entries[static_cast<size_t>(row)];
        const QString cells[] = {Q(BackupDateText(e)), Q(BackupTimeText(e)),
                                 Q(store::BackupKindText(e.kind)),
                                 locale.formattedDataSize(static_cast<qint64>(e.bytes), 1,
                                                          QLocale::DataSizeTraditionalFormat)};
        for (int column = 0; column < 4; ++column) {
            list_->setItem(row, column, new QTableWidgetItem(cells[column]));
        }
    }
    list_->resizeColumnsToContents();
    // An empty time column (daily backups only) keeps room for its caption and a time.
    for (int column = 0; column < 3; ++column) {
        list_->setColumnWidth(column, std::max(list_->columnWidth(column), 96));
    }
    if (!entries.empty()) list_->selectRow(0);
    restore_->setEnabled(!list_->selectedItems().isEmpty());
}

void BackupWindow::ShowStatus(const std::string& text) { status_->setText(Q(text)); }

void BackupWindow::BackupNow() { (void)session_.BackupNow(); }

void BackupWindow::RestoreSelected() { (void)session_.Restore(list_->currentRow()); }

void OpenBackupWindow(QWidget* parent, BackupContext context) {
    BackupWindow window(std::move(context), parent);
    window.exec();
}

}  // namespace olva::records
