/*
 * Tests the data folder's lock, which lets one holder at a time own a folder. The lock is taken
 * over from a holder killed without releasing it, and each failure is reported in one line. Forked
 * children hold the lock from another process, and a byte written down a pipe tells the parent
 * when the child has it. Further tests show the start-up touching nothing in a folder held
 * elsewhere, and the program writing owner-only folders and files. The rest cover copying shipped
 * files only when missing, the --data-dir argument and the default folder.
 */
#include "store/datafolder.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>

#include "store/databasestartup.h"
#include "store/datafolderlock.h"
#include "store/schema.h"

#include "store/testutil.h"

namespace olva::store {
namespace {

namespace fs = std::filesystem;

// Creates missing parent folders, then writes the text in binary mode, replacing the file.
void Write(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

TEST(DataFolderLock, OneHolderAtATime) {
    test::TempFolder temp;
    // Two levels that do not exist yet; taking the lock creates both.
    const fs::path folder = temp / "new" / "olva";  // created when missing
    std::string error;
    auto first = DataFolderLock::Take(folder, 0, &error);
    ASSERT_TRUE(first) << error;
    bool inUse = false;
    // While `first` is alive, a second Take of the same folder fails and reports inUse, even
    // within the same process.
    EXPECT_FALSE(DataFolderLock::Take(folder, 0, &error, &inUse));
    EXPECT_TRUE(inUse);
    // The error names the folder and says that another O.L.V.A. holds it.
    EXPECT_NE(error.find(folder.string()), std::string::npos);
    EXPECT_NE(error.find("另一个 O.L.V.A."), std::string::npos);
    // Another folder is another lock.
    EXPECT_TRUE(DataFolderLock::Take(temp / "other", 0, &error));
    // Destroying the lock object releases it, after which the same folder can be taken again.
    first.reset();
    EXPECT_TRUE(DataFolderLock::Take(folder, 0, &error)) << error;
}

// A holder that ends without letting go (killed) leaves the file; its lock is taken over.
TEST(DataFolderLock, LockOfAKilledHolderIsTakenOver) {
    test::TempFolder temp;
    // The child writes '1' once it holds the lock, or '0' if it could not take it. The parent's
    // blocking read waits for that byte before testing.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto lock = DataFolderLock::Take(temp.Path(), 0, nullptr);
        const char byte = lock ? '1' : '0';
        [[maybe_unused]] ssize_t n = write(ready[1], &byte, 1);
        // Sleeps forever so the lock stays held until SIGKILL ends the child without any release.
        for (;;) pause();
    }
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    ASSERT_EQ(byte, '1');
    bool inUse = false;
    // While the child lives, the lock is refused and reported as in use.
    EXPECT_FALSE(DataFolderLock::Take(temp.Path(), 0, nullptr, &inUse));
    EXPECT_TRUE(inUse);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    close(ready[0]);
    close(ready[1]);
    // The killed holder's lock file is still there, yet Take succeeds. A leftover file alone
    // therefore does not mean the folder is held.
    EXPECT_TRUE(fs::exists(temp / kLockFileName));
    EXPECT_TRUE(DataFolderLock::Take(temp.Path(), 0, nullptr));
}

// The permission bits of a file or folder (0700, 0644, ...).
unsigned Mode(const fs::path& p) {
    // Returns 0 when stat fails, which matches none of the expected modes. The mask keeps the
    // permission bits and drops the file type.
    struct stat info {};
    if (::stat(p.c_str(), &info) != 0) return 0;
    return info.st_mode & 07777;
}

// A child process that takes the folder's lock and keeps it until killed.
class OtherHolder {
public:
    // If pipe fails, pid_ stays -1 and held_ stays false. Held then reports failure, and the
    // destructor has no child to kill.
    explicit OtherHolder(const fs::path& folder) {
        int ready[2];
        if (pipe(ready) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            auto lock = DataFolderLock::Take(folder, 0, nullptr);
            const char byte = lock ? '1' : '0';
            [[maybe_unused]] ssize_t n = write(ready[1], &byte, 1);
            for (;;) pause();
        }
        char byte = 0;
        // Held only when the child sent '1'. A '0' or a failed read leaves held_ false.
        held_ = read(ready[0], &byte, 1) == 1 && byte == '1';
        close(ready[0]);
        close(ready[1]);
    }
    // Kills the child, which releases its lock, and reaps it so no zombie remains.
    ~OtherHolder() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    bool Held() const { return held_; }

private:
    pid_t pid_ = -1;
    bool held_ = false;
};

// A failure to take the lock says why, in words; only another holder is "in use".
TEST(DataFolderLock, AFailureSaysWhy) {
    test::TempFolder temp;
    struct Case {
        const char* what;
        std::function<fs::path()> make;  // returns the data folder
        const char* cause;
        // Set for a case whose cause cannot appear for the super-user, who may write into a
        // read-only folder.
        bool needsNonRoot;
    };
    const std::vector<Case> cases = {
        {"olva.lock is a folder",
         [&] {
             fs::create_directories(temp / "a" / kLockFileName);
             return temp / "a";
         },
         "olva.lock 是一个资料夹", false},
        {"the folder is a file",
         [&] {
             Write(temp / "b", "a file");
             return temp / "b";
         },
         "不是资料夹", false},
        {"a read-only folder",
         [&] {
             fs::create_directories(temp / "c");
             fs::permissions(temp / "c", fs::perms::owner_read | fs::perms::owner_exec);
             return temp / "c";
         },
         "只读", true},
    };
    for (const Case& c : cases) {
        if (c.needsNonRoot && ::geteuid() == 0) continue;  // the superuser writes anywhere
        const fs::path folder = c.make();
        std::string error;
        // Starts true so that the check below proves Take cleared it for a failure that is not
        // another holder.
        bool inUse = true;
        EXPECT_FALSE(DataFolderLock::Take(folder, 0, &error, &inUse)) << c.what;
        EXPECT_FALSE(inUse) << c.what;
        EXPECT_NE(error.find(folder.string()), std::string::npos) << c.what << ": " << error;
        EXPECT_NE(error.find(c.cause), std::string::npos) << c.what << ": " << error;
        // The message must fit on one line, naming the folder and the cause.
        EXPECT_EQ(error.find('\n'), std::string::npos) << "one line: " << error;
    }
    std::error_code ec;
    // Gives the read-only folder its permissions back so the temporary folder can be removed. The
    // error_code absorbs the failure when the case was skipped and the folder was never made.
    fs::permissions(temp / "c", fs::perms::owner_all, ec);
}

// A start-up moves and replaces files: while another program holds the folder it touches
// none of them and says that the folder is in use.
TEST(DataFolderLock, TheStartUpReplacesNothingInAFolderHeldElsewhere) {
    test::TempFolder folder;
    test::PutShippedFiles(folder.Path());
    fs::copy_file(folder / kTemplateFile, folder / kMainFile);
    // A fresh main database waiting here would make a start-up move the current one aside; this
    // test checks that none of that happens.
    fs::copy_file(folder / kTemplateFile, folder / kFreshMainFile);  // waits to be taken up
    const std::string mainBefore = test::ReadFileBytes(folder / kMainFile);
    OtherHolder other(folder.Path());
    ASSERT_TRUE(other.Held());

    test::RecordingMessages messages;
    test::RecordingView view;
    DatabaseStartup startup(folder.Path(), messages, view, [] { return 45000.0; });
    DatabaseConnections connections;
    bool ready = true;
    // The start-up reports not ready, opens no main connection, and shows exactly one message
    // saying the folder is in use.
    startup.Run(ready, connections);
    EXPECT_FALSE(ready);
    EXPECT_FALSE(connections.main);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_NE(messages.shown[0].second.find("正由另一个 O.L.V.A. 使用中"), std::string::npos);
    // Nothing was moved: the waiting file is still there, no old file was made, and the main
    // database's bytes are unchanged.
    EXPECT_TRUE(fs::exists(folder / kFreshMainFile));
    EXPECT_FALSE(fs::exists(folder / kOldFile));
    EXPECT_EQ(test::ReadFileBytes(folder / kMainFile), mainBefore);
}

// The program's lock counts for the start-up it runs itself.
TEST(DataFolderLock, TheStartUpRunsUnderItsOwnProgramsLock) {
    test::TempFolder folder;
    test::PutShippedFiles(folder.Path());
    std::string error;
    auto lock = DataFolderLock::Take(folder.Path(), 0, &error);
    ASSERT_TRUE(lock) << error;
    EXPECT_TRUE(DataFolderLock::HeldHere(folder.Path()));
    // The path is accepted even though it passes through "x", which does not exist.
    EXPECT_TRUE(DataFolderLock::HeldHere(folder.Path() / "x" / ".."));
    test::RecordingMessages messages;
    test::RecordingView view;
    DatabaseStartup startup(folder.Path(), messages, view, [] { return 45000.0; });
    DatabaseConnections connections;
    bool ready = true;
    startup.Run(ready, connections);
    // Because this process holds the lock, the start-up runs and opens the main connection instead
    // of refusing.
    EXPECT_TRUE(ready);
    EXPECT_TRUE(connections.main);
    lock.reset();
    // Once the lock object is gone, HeldHere no longer reports the folder.
    EXPECT_FALSE(DataFolderLock::HeldHere(folder.Path()));
}

// Patients' records are the owner's alone: a new data folder and what the program writes
// into it; an existing folder of the default place is restricted at start.
TEST(DataFolder, TheFolderAndItsFilesAreTheOwnersAlone) {
    // With umask 022, default modes would be 0755 and 0644. The 0700 and 0600 expected below must
    // therefore be set by the code under test.
    const mode_t before = ::umask(022);
    test::TempFolder temp;
    const fs::path folder = temp / "home" / "olva";
    {
        std::string error;
        auto lock = DataFolderLock::Take(folder, 0, &error);
        ASSERT_TRUE(lock) << error;
    }
    EXPECT_EQ(Mode(folder), 0700u);
    // The "home" folder made on the way to the data folder is restricted as well.
    EXPECT_EQ(Mode(temp / "home"), 0700u) << "a folder made on the way";
    EXPECT_EQ(Mode(folder / kLockFileName), 0600u);
    Write(temp / "share" / "OvSpa_60.mdb", "template");
    Write(temp / "share" / "Data" / "pic.bmp", "picture");
    // A shipped file readable by everyone still arrives in the data folder as 0600.
    fs::permissions(temp / "share" / "OvSpa_60.mdb", fs::perms(0644));
    CopyShippedFiles(temp / "share", folder);
    EXPECT_EQ(Mode(folder / "OvSpa_60.mdb"), 0600u);
    Database::Create(folder / "new.mdb");
    EXPECT_EQ(Mode(folder / "new.mdb"), 0600u);

    // An existing folder opened to everyone.
    const fs::path open = temp / "open";
    Write(open / kMainFile, "x");
    Write(open / "backup" / "olva6_20261201.mdb", "x");
    Write(open / "DATA" / "PLh1.bmp", "x");
    fs::permissions(open, fs::perms(0755));
    fs::permissions(open / "backup", fs::perms(0755));
    fs::permissions(open / "DATA", fs::perms(0755));
    for (const char* f : {"olva6.mdb", "backup/olva6_20261201.mdb", "DATA/PLh1.bmp"}) {
        fs::permissions(open / f, fs::perms(0644));
    }
    // The folder, its backup folder and the files inside them are cut down to the owner. The DATA
    // folder keeps 0755.
    RestrictDataFolderToOwner(open);
    EXPECT_EQ(Mode(open), 0700u);
    EXPECT_EQ(Mode(open / "backup"), 0700u);
    EXPECT_EQ(Mode(open / kMainFile), 0600u);
    EXPECT_EQ(Mode(open / "backup" / "olva6_20261201.mdb"), 0600u);
    EXPECT_EQ(Mode(open / "DATA"), 0755u) << "the shipped pictures are left as they are";
    ::umask(before);
}

TEST(DataFolder, ShippedFilesAreCopiedOnlyWhenMissing) {
    test::TempFolder temp;
    fs::path shipped = temp / "share";
    fs::path data = temp / "data" / "olva";
    Write(shipped / "OvSpa_60.mdb", "template");
    Write(shipped / "olvaCn.mdb", "knowledge");
    Write(shipped / "Data" / "pic.bmp", "picture");
    Write(data / "olvaCn.mdb", "the user's own");

    // Two files are copied: the template and pic.bmp inside Data. The user's own olvaCn.mdb
    // already exists and is left untouched.
    ShippedCopyResult r = CopyShippedFiles(shipped, data);
    EXPECT_FALSE(r.folderMissing);
    EXPECT_EQ(r.copied.size(), 2u);
    EXPECT_EQ(test::ReadFileBytes(data / "OvSpa_60.mdb"), "template");
    EXPECT_EQ(test::ReadFileBytes(data / "Data" / "pic.bmp"), "picture");
    EXPECT_EQ(test::ReadFileBytes(data / "olvaCn.mdb"), "the user's own");

    // A changed shipped file does not overwrite the existing copy, and nothing is reported as
    // copied.
    Write(shipped / "OvSpa_60.mdb", "newer template");
    r = CopyShippedFiles(shipped, data);
    EXPECT_TRUE(r.copied.empty());
    EXPECT_EQ(test::ReadFileBytes(data / "OvSpa_60.mdb"), "template");
    // No work copy ending in .part may remain anywhere in the data folder after copying.
    for (const auto& entry : fs::recursive_directory_iterator(data)) {
        EXPECT_NE(entry.path().extension(), ".part") << "no half-written copy is left";
    }
}

TEST(DataFolder, CreatesTheFolder) {
    test::TempFolder temp;
    // The shipped folder does not exist, but the data folder is still created, two levels deep,
    // and reported as created.
    ShippedCopyResult r = CopyShippedFiles(temp / "none", temp / "a" / "b");
    EXPECT_TRUE(r.folderCreated);
    EXPECT_TRUE(fs::is_directory(temp / "a" / "b"));
}

TEST(DataFolder, DataDirArgument) {
    using Args = std::vector<std::string>;
    // No arguments gives nullopt. The value may follow as a separate argument or after "=". A
    // trailing flag with no value throws.
    EXPECT_EQ(DataDirArgument(Args{}), std::nullopt);
    EXPECT_EQ(DataDirArgument(Args{"--data-dir", "/x y"}), fs::path("/x y"));
    EXPECT_EQ(DataDirArgument(Args{"--data-dir=/z"}), fs::path("/z"));
    EXPECT_THROW(DataDirArgument(Args{"--data-dir"}), std::invalid_argument);
    // Removes both the flag and its value and keeps the other arguments in order.
    EXPECT_EQ(WithoutDataDirArgument(Args{"a", "--data-dir", "d", "b"}), (Args{"a", "b"}));
}

TEST(DataFolder, DefaultLiesUnderTheHomeFolder) {
    std::string folder = DefaultDataFolder().string();
    // Only the tail of the path is checked, since the home folder differs between machines.
    EXPECT_NE(folder.find(".local/share/torvix/olva"), std::string::npos);
}

}  // namespace
}  // namespace olva::store
