// The one wording of a failure: what the message window says for each cause and action,
// and that the engine's own text always follows as a detail.

#include "records/failure.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "store/database.h"
#include "store/schema.h"
#include "support/scriptedmessages.h"
#include "store/testutil.h"

namespace olva::records {
namespace {

bool StartsWith(const std::string& text, const std::string& head) {
    return text.compare(0, head.size(), head) == 0;
}
bool EndsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

struct WordingCase {
    const char* name;
    Failure failure;
    const char* head;  // the text begins so
    int kind;
};

Failure Engine(int code, FailedAction action = FailedAction::kAny,
               const char* file = "/data/olva6.mdb") {
    return FailureOf(store::DatabaseError("engine words", code, file), action);
}

TEST(FailureText, NamesTheActionThenTheCauseThenTheEnginesWords) {
    const std::vector<WordingCase> cases = {
        {"busy", Engine(SQLITE_BUSY), "数据库正被另一个程序使用", kInformImportant},
        // An extended code counts by its primary code.
        {"locked by a shared cache", Engine(SQLITE_LOCKED_SHAREDCACHE), "数据库正被另一个程序使用",
         kInformImportant},
        {"full disk", Engine(SQLITE_FULL), "磁盘空间已满", kInformImportant},
        {"read only", Engine(SQLITE_READONLY), "无法读写数据库档案", kInformImportant},
        {"damaged main database", Engine(SQLITE_CORRUPT), "数据库档案已损坏", kInformImportant},
        {"anything else", Engine(SQLITE_ERROR), "数据库操作没有完成，资料没有改变。\n详细信息：",
         kInformImportant},
        {"backup", Engine(SQLITE_FULL, FailedAction::kBackup), "无法备份数据库。\n磁盘空间已满",
         kInformImportant},
        {"restore", Engine(SQLITE_BUSY, FailedAction::kRestore),
         "无法还原数据库，原有的数据保持不变。\n数据库正被另一个程序使用", kInformImportant},
        {"transfer", Engine(SQLITE_IOERR_READ, FailedAction::kTransfer),
         "数据库无法读取或写入，本次作业已经停止。\n无法读写数据库档案", kInformImportant},
        {"daily backup", Engine(SQLITE_FULL, FailedAction::kDailyBackup),
         "今天的数据库备份无法写入，系统照常运行。\n磁盘空间已满", kInformImportant},
        // The shipped files are named with what brings the shipped copy back.
        {"damaged knowledge base", Engine(SQLITE_CORRUPT, FailedAction::kAny, "/d/olvaCn.mdb"),
         "知识库档案 /d/olvaCn.mdb 已损坏或不完整", kInformImportant},
        {"maker's file without its table",
         Engine(SQLITE_ERROR, FailedAction::kAny, "/d/olvaMCn.mdb"),
         "原厂专家疗程档案 /d/olvaMCn.mdb 已损坏或不完整", kInformImportant},
        // Held by another program is no damage of a shipped file.
        {"knowledge base held", Engine(SQLITE_BUSY, FailedAction::kAny, "/d/olvaCn.mdb"),
         "数据库正被另一个程序使用", kInformImportant},
        {"not the engine's", FailureOf(std::runtime_error("engine words")),
         "数据库操作没有完成，资料没有改变。", kInformImportant},
        {"picture file", FileFailure(FailedAction::kOpenPicture, "/pics/a.jpg", "engine words"),
         "无法打开图片档案 /pics/a.jpg，这次操作没有完成", kInformAttention},
    };
    for (const WordingCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = FailureText(c.failure);
        EXPECT_TRUE(StartsWith(text, c.head)) << text;
        EXPECT_TRUE(EndsWith(text, "\n详细信息：engine words")) << text;
        EXPECT_EQ(text.find("\n\n"), std::string::npos) << text;
        EXPECT_EQ(FailureKind(c.failure), c.kind);
    }
}

// A text longer than its field is refused in the program's own words, without a detail.
TEST(FailureText, ARefusalIsItsOwnWords) {
    const store::FieldDef* name = store::FindFieldDef("OvCust", "Name");
    ASSERT_NE(name, nullptr);
    const std::string refusal = *store::CheckFieldSize(*name, std::string(name->size + 1, 'x'));
    const Failure failure = FailureOf(store::FieldSizeError(refusal));
    EXPECT_EQ(FailureText(failure), refusal);
    EXPECT_EQ(FailureKind(failure), kInformAttention);
}

// What the engine really raises for a database another connection holds.
TEST(FailureText, ALockedDatabaseFromTheEngine) {
    store::test::TempFolder folder;
    const std::filesystem::path file = folder / store::kMainFile;
    auto db = store::Database::Create(file);
    store::CreateSchema(*db, store::FileLayout::kMain);
    store::Database other(file, store::OpenMode::kSharedReadWrite);
    other.Execute("BEGIN EXCLUSIVE");
    const Outcome outcome =
        Attempt([&] { db->Execute("INSERT INTO OvCust (CustNo) VALUES ('A')"); });
    other.Execute("ROLLBACK");
    ASSERT_FALSE(outcome.Ok());
    const std::string text = FailureText(*outcome.failure);
    EXPECT_TRUE(StartsWith(text, "数据库正被另一个程序使用")) << text;
    EXPECT_NE(text.find("详细信息：database is locked"), std::string::npos) << text;
}

TEST(FailureReporter, PlaysTheNoticeToneThenShowsTheText) {
    ::olva::test::ScriptedMessages messages;
    std::vector<std::string> events;
    messages.onShow = [&](int, const std::string&) { events.push_back("message"); };
    const FailureReporter reporter(
        messages, [&](ToneKind tone) { events.push_back("tone " + std::to_string(static_cast<int>(tone))); });
    EXPECT_TRUE(reporter.Check(Attempt([] {})));
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_FALSE(reporter.Check(Attempt([] { throw store::DatabaseError("disk I/O error", SQLITE_IOERR); },
                                        FailedAction::kBackup)));
    EXPECT_EQ(events, (std::vector<std::string>{"tone 1", "message"}));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].first, kInformImportant);
    EXPECT_TRUE(StartsWith(messages.shown[0].second, "无法备份数据库。\n无法读写数据库档案"));

    // Without an instrument tone the text is shown alone.
    ::olva::test::ScriptedMessages quiet;
    FailureReporter(quiet).Report(std::runtime_error("x"));
    EXPECT_EQ(quiet.shown.size(), 1u);
}

}  // namespace
}  // namespace olva::records

namespace olva::records {
namespace {

TEST(ReadFileBytes, AFileThatCannotBeReadIsNamedAndLeavesTheBytes) {
    store::test::TempFolder folder;
    const std::filesystem::path picture = folder / "a.jpg";
    {
        std::ofstream out(picture, std::ios::binary);
        out << std::string("\xFF\xD8\0\x01", 4);
    }
    std::string bytes = "before";
    EXPECT_TRUE(ReadFileBytes(picture, bytes, FailedAction::kOpenPicture).Ok());
    EXPECT_EQ(bytes, std::string("\xFF\xD8\0\x01", 4));

    for (const std::filesystem::path& bad : {folder / "missing.jpg", folder.Path()}) {
        SCOPED_TRACE(bad.string());
        bytes = "before";
        const Outcome outcome = ReadFileBytes(bad, bytes, FailedAction::kOpenPicture);
        ASSERT_FALSE(outcome.Ok());
        EXPECT_EQ(bytes, "before");
        const std::string text = FailureText(*outcome.failure);
        EXPECT_TRUE(StartsWith(text, "无法打开图片档案 " + bad.string())) << text;
        EXPECT_EQ(FailureKind(*outcome.failure), kInformAttention);
    }
}

}  // namespace
}  // namespace olva::records
