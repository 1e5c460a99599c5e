#include "records/backupsession.h"

#include <cstdio>

#include "model/datetime.h"
#include "store/database.h"

namespace olva::records {

std::string BackupDateText(const store::BackupEntry& entry) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", entry.when.year, entry.when.month,
                  entry.when.day);
    return text;
}

std::string BackupTimeText(const store::BackupEntry& entry) {
    if (entry.kind == store::BackupKind::kDaily) return {};
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", entry.when.hour, entry.when.minute,
                  entry.when.second);
    return text;
}

std::string BackupName(const store::BackupEntry& entry) {
    const std::string time = BackupTimeText(entry);
    return BackupDateText(entry) + (time.empty() ? "" : " " + time) + " 的" +
           store::BackupKindText(entry.kind) + "备份";
}

BackupSession::BackupSession(BackupContext& context, BackupView& view)
    : context_(context), view_(view), failures_(context.messages, context.playTone) {}

double BackupSession::Now() const { return context_.now ? context_.now() : NowDateTime(); }

void BackupSession::Open() { Refresh(); }

void BackupSession::Refresh() {
    entries_ = store::ListBackups(context_.dataFolder);
    view_.ShowBackups(entries_);
}

std::string BackupSession::FolderNote() const {
    std::filesystem::path folder = store::BackupFolder(context_.dataFolder);
    std::string note = "备份文件夹: " + folder.make_preferred().string() +
                       "\n每天第一次启动时自动备份，保留最新的 " +
                       std::to_string(store::kBackupsKept) + " 份。";
    if (context_.db.IsServer()) {
        note += "\n数据库在服务器上：备份由 pg_dump 写成服务器的转储档（.pgdump）；"
                "还原由服务器管理员用 pg_restore 进行。";
        if (!store::FindPgDump()) note += "\n这台电脑没有安装 pg_dump，无法备份。";
    }
    return note;
}

Outcome BackupSession::BackupNow() {
    if (context_.db.IsServer() && !store::FindPgDump()) {
        if (context_.playTone) context_.playTone(ToneKind::kNotice);
        context_.messages.ShowMessage(kInformAttention, store::kNoPgDumpMessage);
        return {};
    }
    std::filesystem::path written;
    Outcome outcome = Attempt(
        [&] {
            written = store::WriteBackup(context_.db, context_.dataFolder, store::BackupKind::kManual, Now());
        },
        FailedAction::kBackup);
    if (failures_.Check(outcome)) view_.ShowStatus("已备份: " + written.make_preferred().string());
    Refresh();
    return outcome;
}

Outcome BackupSession::Restore(int row) {
    if (row < 0 || row >= static_cast<int>(entries_.size())) return {};
    const store::BackupEntry entry = entries_[static_cast<std::size_t>(row)];
    if (context_.db.IsServer()) {
        // The server's database is never replaced from a workstation.
        if (context_.playTone) context_.playTone(ToneKind::kNotice);
        context_.messages.ShowMessage(kInformAttention, store::kServerRestoreMessage);
        return {};
    }
    if (context_.playTone) context_.playTone(ToneKind::kWarning);
    const std::string name = BackupName(entry);
    if (!context_.messages.ShowMessage(
            kAskAttention,
            "确定要用 " + name + "还原数据库吗？\n现有的数据会先备份，然后由这个备份取代。")) {
        return {};
    }
    std::filesystem::path saved;
    Outcome outcome =
        Attempt([&] { saved = store::RestoreBackup(context_.db, entry.path, context_.dataFolder, Now()); },
                FailedAction::kRestore);
    if (failures_.Check(outcome)) {
        if (context_.afterRestore) context_.afterRestore();
        context_.messages.ShowMessage(
            kInformImportant, "数据库已还原。\n还原前的数据已备份为 " + saved.filename().string());
        view_.ShowStatus("已还原: " + name);
    }
    Refresh();
    return outcome;
}

}  // namespace olva::records
