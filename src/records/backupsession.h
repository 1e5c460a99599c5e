#pragma once
// The backup window's rules without a window toolkit: the dated backups of the main
// database with what each is called, a backup made now, and a chosen backup put back in
// place of the main database after asking (the present content is backed up first). The
// session words its questions and notices; a failure goes to the one reporter and leaves
// the database as it was.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "model/tonekind.h"
#include "model/messages.h"
#include "store/backups.h"
#include "records/failure.h"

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

// What the backup window shows of its session.
class BackupView {
public:
    virtual ~BackupView() = default;
    // The backups in the folder, newest first; the first is chosen when there is one.
    virtual void ShowBackups(const std::vector<store::BackupEntry>& entries) = 0;
    // The status line under the list.
    virtual void ShowStatus(const std::string& text) = 0;
};

// "YYYY-MM-DD"; the time "HH:MM:SS", empty for a daily backup (it has none).
std::string BackupDateText(const store::BackupEntry& entry);
std::string BackupTimeText(const store::BackupEntry& entry);
// How a question or notice names a backup: several may exist of one day, so by its date,
// time and kind ("2025-12-13 06:00:00 的手动备份").
std::string BackupName(const store::BackupEntry& entry);

class BackupSession {
public:
    BackupSession(BackupContext& context, BackupView& view);
    BackupSession(const BackupSession&) = delete;
    BackupSession& operator=(const BackupSession&) = delete;

    // Lists the backups.
    void Open();
    const std::vector<store::BackupEntry>& Entries() const { return entries_; }
    // The note above the list: the folder and how many backups are kept.
    std::string FolderNote() const;

    // "立即备份": a backup now; the status line names its file.
    Outcome BackupNow();
    // "还原": asks whether the backup in that row (of Entries()) is to replace the database;
    // on yes the present content is backed up first, then replaced. Declining, or a row
    // that is not there, does nothing.
    Outcome Restore(int row);

private:
    void Refresh();
    double Now() const;

    BackupContext& context_;
    BackupView& view_;
    FailureReporter failures_;
    std::vector<store::BackupEntry> entries_;
};

}  // namespace olva::records
