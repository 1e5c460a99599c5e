#include "records/failure.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "store/database.h"
#include "store/errortext.h"

namespace olva::records {
namespace {

// The line that names the action before the cause; empty for an action that needs none.
std::string ActionLine(FailedAction action) {
    switch (action) {
        case FailedAction::kBackup:
            return "无法备份数据库。";
        case FailedAction::kDailyBackup:
            return "今天的数据库备份无法写入，系统照常运行。";
        case FailedAction::kRestore:
            return "无法还原数据库，原有的数据保持不变。";
        case FailedAction::kTransfer:
            return "数据库无法读取或写入，本次作业已经停止。";
        case FailedAction::kOpenPicture:
        case FailedAction::kAny:
            break;
    }
    return {};
}

}  // namespace

Failure FailureOf(const std::exception& error, FailedAction action) {
    Failure failure;
    failure.action = action;
    failure.detail = error.what();
    if (dynamic_cast<const store::FieldSizeError*>(&error)) {
        failure.cause = FailureCause::kRefused;
    } else if (const auto* db = dynamic_cast<const store::DatabaseError*>(&error)) {
        failure.code = db->Code();
        failure.file = db->File();
    }
    return failure;
}

Failure FileFailure(FailedAction action, const std::filesystem::path& file, std::string detail) {
    Failure failure;
    failure.action = action;
    failure.cause = FailureCause::kFile;
    failure.file = file;
    failure.detail = std::move(detail);
    return failure;
}

std::string FailureText(const Failure& failure) {
    switch (failure.cause) {
        case FailureCause::kRefused:
            return failure.detail;
        case FailureCause::kFile:
            return (failure.action == FailedAction::kOpenPicture ? "无法打开图片档案 "
                                                                 : "无法读取档案 ") +
                   failure.file.string() + "，这次操作没有完成，资料没有改变。" +
                   "\n请检查档案是否还在、是否允许读取。\n详细信息：" + failure.detail;
        case FailureCause::kDatabase:
            break;
    }
    if (store::IsShippedFileDamage(failure.code, failure.file)) {
        return store::DamagedShippedFileMessage(failure.file, failure.detail);
    }
    const std::string action = ActionLine(failure.action);
    return (action.empty() ? "" : action + "\n") + store::DatabaseCauseText(failure.code) +
           "\n详细信息：" + failure.detail;
}

int FailureKind(const Failure& failure) {
    return failure.cause == FailureCause::kDatabase ? kInformImportant : kInformAttention;
}

Outcome ReadFileBytes(const std::filesystem::path& file, std::string& bytes, FailedAction action) {
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec)) {
        return {FileFailure(action, file, std::strerror(EISDIR))};
    }
    errno = 0;
    std::ifstream in(file, std::ios::binary);
    if (!in) return {FileFailure(action, file, std::strerror(errno ? errno : ENOENT))};
    std::string read((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return {FileFailure(action, file, std::strerror(errno ? errno : EIO))};
    bytes = std::move(read);
    return {};
}

void FailureReporter::Report(const Failure& failure) const {
    if (playTone_) playTone_(ToneKind::kNotice);
    messages_.ShowMessage(FailureKind(failure), FailureText(failure));
}

}  // namespace olva::records
