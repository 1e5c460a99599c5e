// olva-cli analyse --programmes against a data folder holding a main database with the
// user's programmes and a maker's file compiled from the test fixtures.

#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "tools/programmecontent.h"
#include "programmes/programmeeditor.h"
#include "store/schema.h"
#include "store/shippeddatabases.h"
#include "store/testutil.h"
#include "support/clirun.h"
#include "support/scriptedmessages.h"

namespace olva::programmes {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

fs::path SourceDir() {
    const char* dir = std::getenv("OLVA_SOURCE_DIR");
    return dir ? fs::path(dir) : fs::path(OLVA_SOURCE_DIR_FALLBACK);
}

// 58 uA everywhere, the liver meridian at 80 on both sides.
const char* kLiverHigh =
    "58 58 58 58 58 58 58 58 58 58 58 58 58 80 58 58 58 58 58 80 58 58 58 58";

struct DataFolder {
    DataFolder() {
        store::WriteEmptyDatabase(folder / store::kMainFile, store::FileLayout::kMain);
        tools::WriteMakerDatabase(folder / store::kMakerFile,
                           tools::ReadProgrammeFolder(SourceDir() / "tests/programmes/data"));
        store::Database db(folder / store::kMainFile, store::OpenMode::kSharedReadWrite);
        test::ScriptedMessages messages;
        ProgrammeEditor editor(db, messages, {});
        editor.Open();
        // Z9 sorts after U1 but is added first: the list follows the number.
        for (const auto& [number, name, female] :
             {std::tuple{"Z9", "女性肝经", true}, std::tuple{"U1", "肝经实证", false}}) {
            ProgrammeFields fields;
            fields.ProNo = number;
            fields.ProName = name;
            EXPECT_TRUE(editor.SaveNewProgramme(fields));
            editor.SetFocus(EditorFocus::kConditions);
            editor.BeginAddCondition();
            ConditionEdit edit;
            edit.ProSubN = "肝经实证";
            edit.controls.second[13] = true;
            edit.controls.must[13] = true;
            edit.controls.sexCondition = female;
            edit.controls.female = female;
            editor.Confirm(edit);
            keys[name] = editor.Programme()->MKEY;
        }
    }
    std::string Args() const { return "--data-dir " + folder.Path().string(); }

    store::test::TempFolder folder;
    std::map<std::string, std::int64_t> keys;
};

TEST(AnalyseProgrammes, ListsMatchingUserAndMakerProgrammesInListOrder) {
    DataFolder data;
    const auto female = test::RunCli("analyse --sex female --programmes " + data.Args() + " " +
                                     kLiverHigh);
    ASSERT_EQ(female.exitCode, 0) << female.err;
    const json j = json::parse(female.out);
    EXPECT_EQ(j["UserProgrammes"],
              json::parse(R"([{"MKEY": )" + std::to_string(data.keys["肝经实证"]) +
                          R"(, "ProName": "肝经实证"}, {"MKEY": )" +
                          std::to_string(data.keys["女性肝经"]) + R"(, "ProName": "女性肝经"}])"));
    EXPECT_EQ(j["MakerProgrammes"], json::parse(R"(["女性肝经实证（测试）"])"));
    EXPECT_TRUE(j.contains("Average"));

    const auto male =
        test::RunCli("analyse --sex male --programmes " + data.Args() + " " + kLiverHigh);
    ASSERT_EQ(male.exitCode, 0) << male.err;
    const json m = json::parse(male.out);
    ASSERT_EQ(m["UserProgrammes"].size(), 1u);
    EXPECT_EQ(m["UserProgrammes"][0]["ProName"], "肝经实证");
    EXPECT_EQ(m["MakerProgrammes"], json::array());
}

TEST(AnalyseProgrammes, WithoutTheOptionTheOutputIsUnchanged) {
    DataFolder data;
    const auto plain = test::RunCli(std::string("analyse --sex female ") + kLiverHigh);
    ASSERT_EQ(plain.exitCode, 0);
    const json j = json::parse(plain.out);
    EXPECT_FALSE(j.contains("UserProgrammes"));
    EXPECT_FALSE(j.contains("MakerProgrammes"));

    const auto stray = test::RunCli("analyse " + data.Args() + " " + kLiverHigh);
    EXPECT_EQ(stray.exitCode, 2);
    EXPECT_TRUE(stray.out.empty());
}

TEST(AnalyseProgrammes, AMainDatabaseThatIsNoDatabaseIsAnErrorNotAnEmptyList) {
    DataFolder data;
    {
        std::ofstream(data.folder / store::kMainFile, std::ios::trunc) << "not a database";
    }
    const auto r = test::RunCli("analyse --programmes " + data.Args() + " " + kLiverHigh);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.out.empty());
    EXPECT_FALSE(r.err.empty());
}

}  // namespace
}  // namespace olva::programmes
