#include "records/datafolder.h"

#include <gtest/gtest.h>

#include <fstream>

#include "testutil.h"

namespace olva::records {
namespace {

namespace fs = std::filesystem;

void Write(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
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
