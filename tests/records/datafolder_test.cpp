#include "records/datafolder.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "records/datafolderlock.h"

#include "testutil.h"

namespace olva::records {
namespace {

namespace fs = std::filesystem;

void Write(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

TEST(DataFolderLock, OneHolderAtATime) {
    test::TempFolder temp;
    const fs::path folder = temp / "new" / "olva";  // created when missing
    std::string error;
    auto first = DataFolderLock::Take(folder, 0, &error);
    ASSERT_TRUE(first) << error;
    bool inUse = false;
    EXPECT_FALSE(DataFolderLock::Take(folder, 0, &error, &inUse));
    EXPECT_TRUE(inUse);
    EXPECT_NE(error.find(folder.string()), std::string::npos);
    EXPECT_NE(error.find("另一个 O.L.V.A."), std::string::npos);
    // Another folder is another lock.
    EXPECT_TRUE(DataFolderLock::Take(temp / "other", 0, &error));
    first.reset();
    EXPECT_TRUE(DataFolderLock::Take(folder, 0, &error)) << error;
}

// A holder that ends without letting go (killed) leaves the file; its lock is taken over.
TEST(DataFolderLock, LockOfAKilledHolderIsTakenOver) {
    test::TempFolder temp;
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto lock = DataFolderLock::Take(temp.Path(), 0, nullptr);
        const char byte = lock ? '1' : '0';
        [[maybe_unused]] ssize_t n = write(ready[1], &byte, 1);
        for (;;) pause();
    }
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    ASSERT_EQ(byte, '1');
    bool inUse = false;
    EXPECT_FALSE(DataFolderLock::Take(temp.Path(), 0, nullptr, &inUse));
    EXPECT_TRUE(inUse);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    close(ready[0]);
    close(ready[1]);
    EXPECT_TRUE(fs::exists(temp / kLockFileName));
    EXPECT_TRUE(DataFolderLock::Take(temp.Path(), 0, nullptr));
}

TEST(DataFolder, ShippedFilesAreCopiedOnlyWhenMissing) {
    test::TempFolder temp;
    fs::path shipped = temp / "share";
    fs::path data = temp / "data" / "olva";
    Write(shipped / "OvSpa_60.mdb", "template");
    Write(shipped / "olvaCn.mdb", "knowledge");
    Write(shipped / "Data" / "pic.bmp", "picture");
    Write(data / "olvaCn.mdb", "the user's own");

    ShippedCopyResult r = CopyShippedFiles(shipped, data);
    EXPECT_FALSE(r.folderMissing);
    EXPECT_EQ(r.copied.size(), 2u);
    EXPECT_EQ(test::ReadFileBytes(data / "OvSpa_60.mdb"), "template");
    EXPECT_EQ(test::ReadFileBytes(data / "Data" / "pic.bmp"), "picture");
    EXPECT_EQ(test::ReadFileBytes(data / "olvaCn.mdb"), "the user's own");

    Write(shipped / "OvSpa_60.mdb", "newer template");
    r = CopyShippedFiles(shipped, data);
    EXPECT_TRUE(r.copied.empty());
    EXPECT_EQ(test::ReadFileBytes(data / "OvSpa_60.mdb"), "template");
    for (const auto& entry : fs::recursive_directory_iterator(data)) {
        EXPECT_NE(entry.path().extension(), ".part") << "no half-written copy is left";
    }
}

TEST(DataFolder, CreatesTheFolder) {
    test::TempFolder temp;
    ShippedCopyResult r = CopyShippedFiles(temp / "none", temp / "a" / "b");
    EXPECT_TRUE(r.folderCreated);
    EXPECT_TRUE(fs::is_directory(temp / "a" / "b"));
}

TEST(DataFolder, DataDirArgument) {
    using Args = std::vector<std::string>;
    EXPECT_EQ(DataDirArgument(Args{}), std::nullopt);
    EXPECT_EQ(DataDirArgument(Args{"--data-dir", "/x y"}), fs::path("/x y"));
    EXPECT_EQ(DataDirArgument(Args{"--data-dir=/z"}), fs::path("/z"));
    EXPECT_THROW(DataDirArgument(Args{"--data-dir"}), std::invalid_argument);
    EXPECT_EQ(WithoutDataDirArgument(Args{"a", "--data-dir", "d", "b"}), (Args{"a", "b"}));
}

TEST(DataFolder, DefaultLiesUnderTheHomeFolder) {
    std::string folder = DefaultDataFolder().string();
    EXPECT_NE(folder.find(".local/share/torvix/olva"), std::string::npos);
}

}  // namespace
}  // namespace olva::records
