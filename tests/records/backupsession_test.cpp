// The backup window's rules: a backup made by hand, a restore only after a yes, and the
// words of its questions, notices and failures.

#include "records/backupsession.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "model/datetime.h"
#include "store/database.h"
#include "store/schema.h"
#include "store/testutil.h"

namespace olva::records {
namespace {

namespace fs = std::filesystem;

bool StartsWith(const std::string& text, const std::string& head) {
    return text.compare(0, head.size(), head) == 0;
}

class RecordingBackupView : public BackupView {
public:
    void ShowBackups(const std::vector<store::BackupEntry>& entries) override {
        shown = entries;
        ++lists;
    }
    void ShowStatus(const std::string& text) override { status = text; }

    std::vector<store::BackupEntry> shown;
    int lists = 0;
    std::string status;
};

class BackupSessionTest : public ::testing::Test {
protected:
    BackupSessionTest() {
        store::test::PutShippedFiles(folder.Path());
        fs::copy_file(folder / store::kTemplateFile, folder / store::kMainFile);
        main = std::make_unique<store::Database>(folder / store::kMainFile, store::OpenMode::kSharedReadWrite);
        store::test::AddSubject(*main, "S1", "张三", 25000, {45000.5});
        context = std::make_unique<BackupContext>(
            BackupContext{*main, folder.Path(), messages, [this](ToneKind k) { tones.push_back(static_cast<int>(k)); },
                          [this] { ++restores; }, [this] { return now; }});
        session = std::make_unique<BackupSession>(*context, view);
        session->Open();
    }

    store::test::TempFolder folder;
    std::unique_ptr<store::Database> main;
    store::test::RecordingMessages messages;
    std::vector<int> tones;
    int restores = 0;
    double now = EncodeDateTime({2026, 12, 13, 9, 30, 5});
    std::unique_ptr<BackupContext> context;
    RecordingBackupView view;
    std::unique_ptr<BackupSession> session;
};

TEST_F(BackupSessionTest, ABackupByHandIsListedAndNamedInTheStatusLine) {
    EXPECT_TRUE(view.shown.empty());
    EXPECT_NE(session->FolderNote().find("保留最新的 14 份"), std::string::npos);
    ASSERT_TRUE(session->BackupNow().Ok());
    ASSERT_EQ(view.shown.size(), 1u);
    EXPECT_EQ(view.shown[0].kind, store::BackupKind::kManual);
    EXPECT_EQ(BackupName(view.shown[0]), "2026-12-13 09:30:05 的手动备份");
    EXPECT_TRUE(StartsWith(view.status, "已备份: ")) << view.status;
    EXPECT_NE(view.status.find("olva6_20261213_093005.mdb"), std::string::npos);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(BackupSessionTest, ABackupThatCannotBeWrittenSaysSoAfterTheNoticeTone) {
    // A file where the backup folder belongs: nothing can be written there.
    fs::remove_all(store::BackupFolder(folder.Path()));
    std::ofstream(store::BackupFolder(folder.Path())) << "not a folder";
    EXPECT_FALSE(session->BackupNow().Ok());
    EXPECT_EQ(tones, std::vector<int>{1});
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].first, kInformImportant);
    EXPECT_TRUE(StartsWith(messages.shown[0].second, "无法备份数据库。\n"))
        << messages.shown[0].second;
    EXPECT_NE(messages.shown[0].second.find("\n详细信息："), std::string::npos);
    EXPECT_TRUE(view.status.empty());
}

TEST_F(BackupSessionTest, ARestoreAsksFirstAndReplacesOnlyOnYes) {
    ASSERT_TRUE(session->BackupNow().Ok());
    store::test::AddSubject(*main, "S2", "李四", 25000, {});
    EXPECT_EQ(store::test::CountRows(folder / store::kMainFile, "OvCust"), 2);

    messages.answers = {false};
    EXPECT_TRUE(session->Restore(0).Ok());
    EXPECT_EQ(tones, std::vector<int>{2});
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].first, kAskAttention);
    EXPECT_EQ(messages.shown[0].second,
              "确定要用 2026-12-13 09:30:05 的手动备份还原数据库吗？\n"
              "现有的数据会先备份，然后由这个备份取代。");
    EXPECT_EQ(store::test::CountRows(folder / store::kMainFile, "OvCust"), 2);
    EXPECT_EQ(restores, 0);

    now += 0.01;
    EXPECT_TRUE(session->Restore(0).Ok());
    EXPECT_EQ(store::test::CountRows(folder / store::kMainFile, "OvCust"), 1);
    EXPECT_EQ(restores, 1);
    EXPECT_EQ(messages.shown.back().first, kInformImportant);
    EXPECT_TRUE(StartsWith(messages.shown.back().second,
                           "数据库已还原。\n还原前的数据已备份为 olva6_20261213_"))
        << messages.shown.back().second;
    EXPECT_EQ(view.status, "已还原: 2026-12-13 09:30:05 的手动备份");
    ASSERT_EQ(view.shown.size(), 2u);
    EXPECT_EQ(view.shown[0].kind, store::BackupKind::kRestore);
    // No row: nothing asked.
    const std::size_t asked = messages.shown.size();
    EXPECT_TRUE(session->Restore(5).Ok());
    EXPECT_EQ(messages.shown.size(), asked);
}

TEST_F(BackupSessionTest, ABackupThatIsNoDatabaseLeavesTheDataAsItWas) {
    fs::create_directories(store::BackupFolder(folder.Path()));
    std::ofstream(store::BackupFolder(folder.Path()) / "olva6_20261201.mdb") << "not a database";
    session->Open();
    ASSERT_EQ(view.shown.size(), 1u);
    EXPECT_EQ(BackupName(view.shown[0]), "2026-12-01 的每日备份");
    EXPECT_FALSE(session->Restore(0).Ok());
    EXPECT_EQ(tones, (std::vector<int>{2, 1}));
    EXPECT_TRUE(StartsWith(messages.shown.back().second, "无法还原数据库，原有的数据保持不变。\n"))
        << messages.shown.back().second;
    EXPECT_EQ(restores, 0);
    EXPECT_EQ(store::test::CountRows(folder / store::kMainFile, "OvCust"), 1);
}

}  // namespace
// The main database on a server: backups are the server's dumps, a restore is the
// administrator's step.
TEST(ServerBackupSession, BackupsAreDumpsAndARestoreIsLeftToTheAdministrator) {
    store::test::TempFolder folder;
    std::unique_ptr<store::Database> main = store::test::FreshMainDatabase(store::test::Engine::kServer);
    store::test::RecordingMessages messages;
    BackupContext context{*main, folder.Path(), messages, {}, {},
                          [] { return EncodeDateTime({2026, 12, 13, 9, 30, 5}); }};
    RecordingBackupView view;
    BackupSession session(context, view);
    session.Open();
    EXPECT_NE(session.FolderNote().find("pg_restore"), std::string::npos) << session.FolderNote();
    ASSERT_TRUE(store::FindPgDump()) << "the tests' machine has the server's tools";
    ASSERT_TRUE(session.BackupNow().Ok());
    ASSERT_EQ(view.shown.size(), 1u);
    EXPECT_EQ(view.shown[0].path.filename(), "olva6_20261213_093005.pgdump");
    EXPECT_GT(fs::file_size(view.shown[0].path), 0u);

    EXPECT_TRUE(session.Restore(0).Ok());
    ASSERT_EQ(messages.shown.size(), 1u) << "no question: nothing will be replaced";
    EXPECT_EQ(messages.shown[0].second, store::kServerRestoreMessage);
    EXPECT_EQ(store::ListBackups(folder.Path()).size(), 1u) << "no backup before a restore";
}

}  // namespace olva::records
