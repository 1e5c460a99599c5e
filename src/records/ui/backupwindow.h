#pragma once
// "数据备份与还原": the dated backups of the main database with their date and size; makes
// one now and restores a chosen one (the present content is backed up first).

#include <QDialog>
#include <filesystem>
#include <functional>
#include <vector>

#include "model/messages.h"
#include "model/tonekind.h"
#include "records/backupsession.h"
#include "store/backups.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace olva::records {

class BackupWindow : public QDialog, private BackupView {
    Q_OBJECT
public:
    explicit BackupWindow(BackupContext context, QWidget* parent = nullptr);

    QTableWidget* List() const { return list_; }
    QPushButton* BackupButton() const { return backup_; }
    QPushButton* RestoreButton() const { return restore_; }
    QLabel* StatusLine() const { return status_; }
    const std::vector<store::BackupEntry>& Entries() const { return session_.Entries(); }

    void BackupNow();
    void RestoreSelected();

private:
    void ShowBackups(const std::vector<store::BackupEntry>& entries) override;
    void ShowStatus(const std::string& text) override;

    BackupContext context_;
    BackupSession session_;
    QTableWidget* list_;
    QPushButton* backup_;
    QPushButton* restore_;
    QLabel* status_;
};

void OpenBackupWindow(QWidget* parent, BackupContext context);

}  // namespace olva::records
