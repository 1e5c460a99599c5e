#include "settings/launch.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

namespace olva {
namespace {

namespace fs = std::filesystem;
using Action = LaunchPlan::Action;

// A temporary folder stands for the drives: <root>/c, <root>/d, ...
class LaunchTest : public ::testing::Test {
protected:
    void SetUp() override {
        drives_.root =
            fs::temp_directory_path() /
            ("olva-drives-" + std::to_string(::getpid()) + "-" +
             std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(drives_.root);
        for (const char* letter : {"c", "d", "e"}) fs::create_directories(drives_.root / letter);
    }
    void TearDown() override { fs::remove_all(drives_.root); }

    void Touch(const std::string& relative) const {
        const fs::path path = drives_.root / relative;
        fs::create_directories(path.parent_path());
        std::ofstream(path) << "x";
    }
    void MakeExecutable(const std::string& relative) const {
        Touch(relative);
        fs::permissions(drives_.root / relative, fs::perms::owner_exec, fs::perm_options::add);
    }

    DriveFolders drives_;
};

bool RealExists(const fs::path& p) { return fs::exists(p); }

TEST_F(LaunchTest, DriveLetterSearch) {
    Touch("d/tools/app.exe");
    Touch("c/both/x.exe");
    Touch("d/both/x.exe");
    Touch("q/last/y.exe");
    struct Case {
        std::string text;
        bool found;
        std::string result;
    };
    const Case cases[] = {
        // Missing on E, present on D: D is taken.
        {"E:\\tools\\app.exe", true, "D:\\tools\\app.exe"},
        // Present on C and D: C is tried first.
        {"E:\\both\\x.exe", true, "C:\\both\\x.exe"},
        // The file exists as written: unchanged.
        {"D:\\both\\x.exe", true, "D:\\both\\x.exe"},
        // Q is the last letter tried.
        {"C:\\last\\y.exe", true, "Q:\\last\\y.exe"},
        // Colon at the third character (a quote before the letter).
        {"\"E:\\tools\\app.exe\"", true, "\"D:\\tools\\app.exe\""},
        // On no drive at all.
        {"E:\\missing\\app.exe", false, "E:\\missing\\app.exe"},
        // No drive letter: used unchanged whether it exists or not.
        {"wmplayer.exe", true, "wmplayer.exe"},
        {"https://olva.example.org/", true, "https://olva.example.org/"},
        // Any colon at the 3rd character counts as a drive: found on no drive.
        {"-x:1", false, "-x:1"},
        {"--x:1", true, "--x:1"},
        {"", true, ""},
    };
    for (const Case& c : cases) {
        const DriveSearch search = SearchDriveLetters(c.text, drives_, RealExists);
        EXPECT_EQ(search.found, c.found) << c.text;
        EXPECT_EQ(search.text, c.result) << c.text;
    }
}

TEST_F(LaunchTest, LocalPathsOfDriveTexts) {
    EXPECT_EQ(LocalPathFor("D:\\tools\\app.exe", drives_), drives_.root / "d/tools/app.exe");
    EXPECT_EQ(LocalPathFor(" \"d:/a b/c.doc\" ", drives_), drives_.root / "d/a b/c.doc");
    EXPECT_EQ(LocalPathFor("/usr/bin/vlc", drives_), fs::path("/usr/bin/vlc"));
    EXPECT_EQ(LocalPathFor("D:\\x", DriveFolders{}), fs::path("D:\\x"));
}

TEST_F(LaunchTest, PlansWhatToStart) {
    MakeExecutable("d/tools/app.exe");
    Touch("c/docs/my notes.txt");
    Touch("c/docs/readme.doc");
    const std::string app = (drives_.root / "d/tools/app.exe").string();
    const std::string notes = (drives_.root / "c/docs/my notes.txt").string();
    const std::string readme = (drives_.root / "c/docs/readme.doc").string();
    struct Case {
        std::string program;
        std::string parameter;
        Action action;
        std::string target;  // program or document
        std::vector<std::string> arguments;
        bool local;
    };
    const Case cases[] = {
        {"E:\\tools\\app.exe", "", Action::kStartProgram, app, {}, false},
        {" E:\\tools\\app.exe ", " -a  \"b c\" ", Action::kStartProgram, app, {"-a", "b c"}, false},
        // A file parameter on another drive is found and passed whole, blanks and all.
        {"D:\\tools\\app.exe",
         "E:\\docs\\my notes.txt",
         Action::kStartProgram,
         app,
         {notes},
         false},
        // Missing on every drive: nothing.
        {"E:\\nowhere\\app.exe", "x", Action::kNothing, "", {}, false},
        // A bare name goes to the system as it is.
        {"wmplayer.exe", "", Action::kStartProgram, "wmplayer.exe", {}, false},
        {"wmplayer.exe",
         "; rm -rf /",
         Action::kStartProgram,
         "wmplayer.exe",
         {";", "rm", "-rf", "/"},
         false},
        // No program: the parameter opens through the desktop.
        {"",
         "https://olva.example.org/",
         Action::kOpenDocument,
         "https://olva.example.org/",
         {},
         false},
        {"  ", "D:\\docs\\readme.doc", Action::kOpenDocument, readme, {}, true},
        // A document in the program field opens like a document.
        {"C:\\docs\\readme.doc", "", Action::kOpenDocument, readme, {}, true},
        {"", "  ", Action::kNothing, "", {}, false},
    };
    for (const Case& c : cases) {
        const LaunchPlan plan = PlanLaunch(c.program, c.parameter, drives_);
        const std::string label = "'" + c.program + "' '" + c.parameter + "'";
        EXPECT_EQ(plan.action, c.action) << label;
        if (c.action == Action::kStartProgram) {
            EXPECT_EQ(plan.program, c.target) << label;
            EXPECT_EQ(plan.arguments, c.arguments) << label;
        } else if (c.action == Action::kOpenDocument) {
            EXPECT_EQ(plan.document, c.target) << label;
            EXPECT_EQ(plan.documentIsLocalFile, c.local) << label;
        }
    }
}

TEST(SplitParameterText, BlanksSeparateQuotesGroup) {
    struct Case {
        std::string text;
        std::vector<std::string> arguments;
    };
    const Case cases[] = {
        {"", {}},
        {"   ", {}},
        {"/play file.mp3", {"/play", "file.mp3"}},
        {"\"C:\\My Music\\a.mp3\" /x", {"C:\\My Music\\a.mp3", "/x"}},
        {"a\"b c\"d", {"ab cd"}},
        {"\"\"", {""}},
        {"$(whoami) `id` | &", {"$(whoami)", "`id`", "|", "&"}},
    };
    for (const Case& c : cases) EXPECT_EQ(SplitParameterText(c.text), c.arguments) << c.text;
}

}  // namespace
}  // namespace olva
