#pragma once
// "数据备份与还原": the dated backups of the main database with their date and size; makes
// one now and restores a chosen one (the present content is backed up first).

#include <QDialog>
#include <filesystem>
#include <functional>
#include <vector>

#include "model/messages.h"
#include "model/tonekind.h"
#include "store/backups.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace olva::store {
class Database;
}  // namespace olva::store

namespace olva::records {

struct BackupContext {
    store::Database& db;
    std::filesystem::path dataFolder;
    MessagePresenter& messages;
    // Plays a signal tone of the instrument; may be empty.
    ToneFn playTone;
    // After a restore: what the program holds from the replaced content (the loaded
    // measurement's key, the current subject) no longer applies. May be empty.
    std::function<void()> afterRestore;
    // The present local date-time; NowDateTime when empty.
    std::function<double()> now;
};

class BackupWindow : public QDialog {
    Q_OBJECT
public:
    explicit BackupWindow(BackupContext context, QWidget* parent = nullptr);

    QTableWidget* List() const { return list_; }
    QPushButton* BackupButton() const { return backup_; }
    QPushButton* RestoreButton() const { return restore_; }
    QLabel* StatusLine() const { return status_; }
    const std::vector<store::BackupEntry>& Entries() const { return entries_; }

    void BackupNow();
    void RestoreSelected();

private:
    void Refresh();
    double Now() const;

    BackupContext context_;
    std::vector<store::BackupEntry> entries_;
    QTableWidget* list_;
    QPushButton* backup_;
    QPushButton* restore_;
    QLabel* status_;
};

void OpenBackupWindow(QWidget* parent, BackupContext context);

}  // namespace olva::records
