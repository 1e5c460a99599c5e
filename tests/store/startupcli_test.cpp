// olva-cli startup against the built program: start-ups at the same time on one data folder
// take turns, so every shipped file arrives whole.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "store/contentupdate.h"
#include "store/datafolder.h"
#include "store/schema.h"
#include "support/clirun.h"
#include "store/testutil.h"

namespace olva::store {
namespace {

namespace fs = std::filesystem;

// Three start-ups run as background jobs of one shell on a folder that does not exist yet; their
// errors all go to one file, which must stay empty.
TEST(StartupCli, ThreeStartUpsAtOnceOnAnEmptyFolderLeaveEveryFileWhole) {
    test::TempFolder temp;
    const fs::path data = temp / "data";
    // Appending with 2>> keeps the error output of all three processes instead of each truncating
    // the file.
    const std::string one = std::string(OLVA_CLI_PATH) + " startup --data-dir " + data.string() +
                            " >/dev/null 2>>" + (temp / "err").string();
    // The wait keeps the shell from returning before all three start-ups end; the errors file
    // shows whether one of them failed.
    const std::string three = "(" + one + " & " + one + " & " + one + " & wait)";
    ASSERT_EQ(std::system(("/bin/sh -c '" + three + "'").c_str()), 0);
    EXPECT_EQ(olva::test::ReadWholeFile((temp / "err").string()), "");
    const fs::path shipped = ShippedDataFolder();
    int files = 0;
    // Every regular file in the shipped folder must have a copy at the same relative path in the
    // data folder.
    for (const auto& entry : fs::recursive_directory_iterator(shipped)) {
        if (!entry.is_regular_file()) continue;
        const fs::path copy = data / fs::relative(entry.path(), shipped);
        ASSERT_TRUE(fs::exists(copy)) << copy;
        // The main database is made from the template; everything else is copied as it is.
        if (copy.filename() != "OvSpa_60.mdb") {
            EXPECT_EQ(fs::file_size(copy), entry.file_size()) << copy;
        }
        ++files;
    }
    // More than three files were compared, so the loop did not pass on an empty shipped folder.
    EXPECT_GT(files, 3);
    EXPECT_TRUE(fs::exists(data / "olva6.mdb"));
}

TEST(StartupCli, ANewerShippedKnowledgeBaseReplacesTheDataFoldersCopyKeepingTheOldOne) {
    test::TempFolder temp;
    const fs::path data = temp / "data";
    // Plain > truncates, so after the second run the output file holds only that run's report.
    const std::string startup = std::string(OLVA_CLI_PATH) + " startup --data-dir " +
                                data.string() + " >" + (temp / "out").string() + " 2>" +
                                (temp / "err").string();
    ASSERT_EQ(std::system(startup.c_str()), 0);
    const int shipped = ContentVersion(ShippedDataFolder() / kKnowledgeFile);
    ASSERT_GT(shipped, 0);
    // A copy from before content versions.
    SetContentVersion(data / kKnowledgeFile, 0);
    ASSERT_EQ(std::system(startup.c_str()), 0);
    EXPECT_NE(olva::test::ReadWholeFile((temp / "out").string())
                  .find("updated olvaCn.mdb: content version 0 -> " + std::to_string(shipped) +
                        ", the old copy kept as olvaCn_v0.mdb\n"),
              std::string::npos);
    EXPECT_EQ(olva::test::ReadWholeFile((temp / "err").string()), "");
    // The replaced copy carries the shipped version, and the kept copy carries version 0.
    EXPECT_EQ(ContentVersion(data / kKnowledgeFile), shipped);
    EXPECT_EQ(ContentVersion(data / "olvaCn_v0.mdb"), 0);
    // The programmes database was not marked old, so no versioned copy of it may appear.
    EXPECT_FALSE(fs::exists(data / "olvaMCn_v0.mdb")) << "the programmes were already current";
}

TEST(StartupCli, WithAServerTheMainDatabaseIsTheServersAndNoFileIsMade) {
    test::TempFolder temp;
    const fs::path data = temp / "data";
    // RunCli gets a fresh server schema, so no earlier test's tables are seen.
    const olva::test::CliResult r = olva::test::RunCli(
        "startup --data-dir '" + data.string() + "' --database '" + test::FreshServerUri() + "'");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(r.out.ends_with("ready\n")) << r.out;
    // No main file is made in the data folder, but the knowledge base is still copied there.
    EXPECT_FALSE(fs::exists(data / kMainFile));
    EXPECT_TRUE(fs::exists(data / kKnowledgeFile));
}

}  // namespace
}  // namespace olva::store
