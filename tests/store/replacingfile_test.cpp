// Writing a user's export under a temporary name and renaming it into place: a full disk, a
// folder that cannot be written and an error while the text is produced all leave the old
// file as it was and nothing beside it.

#include "store/replacingfile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/fullfolder.h"
#include "store/testutil.h"

namespace olva::store {
namespace {

namespace fs = std::filesystem;

// A text of some size, as a CSV of many measurements is.
void WriteRows(std::ostream& out) {
    for (int row = 0; row < 2000; ++row) out << "A001,王小明,男,1975-04-20," << row << "\r\n";
}

TEST(WriteFileReplacing, ReplacesTheOldFileOnlyWhenComplete) {
    test::TempFolder folder;
    const fs::path file = folder / "h.csv";
    std::ofstream(file) << "old";
    ASSERT_TRUE(WriteFileReplacing(file, WriteRows));
    std::ifstream in(file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(text.rfind("A001,王小明,男,1975-04-20,0\r\n", 0), 0u);
    EXPECT_FALSE(fs::exists(PartialFileName(file)));
}

TEST(WriteFileReplacing, AFullDiskLeavesTheOldFileAndNothingBeside) {
    for (const std::size_t room : {std::size_t{0}, std::size_t{8192}}) {
        olva::test::FullFolder full(room);
        full.Put("h.csv", "the export of last week");
        full.Fill();
        std::string why;
        bool written = true;
        {
            olva::test::FullFolder::Scope limit(full);
            written = WriteFileReplacing(full / "h.csv", WriteRows, &why);
        }
        EXPECT_FALSE(written) << full.How() << ", room " << room;
        EXPECT_FALSE(why.empty());
        EXPECT_EQ(full.Read("h.csv"), "the export of last week") << room;
        EXPECT_EQ(full.Names(), std::vector<std::string>{"h.csv"}) << room;
    }
}

TEST(WriteFileReplacing, AMissingFolderOrAFailingWriterLeavesNothing) {
    test::TempFolder folder;
    std::string why;
    EXPECT_FALSE(WriteFileReplacing(folder / "missing" / "h.csv", WriteRows, &why));
    EXPECT_FALSE(why.empty());

    const fs::path file = folder / "h.csv";
    std::ofstream(file) << "old";
    EXPECT_THROW(WriteFileReplacing(file,
                                    [](std::ostream& out) {
                                        WriteRows(out);
                                        throw std::runtime_error("database is locked");
                                    }),
                 std::runtime_error);
    std::ifstream in(file);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), "old");
    EXPECT_FALSE(fs::exists(PartialFileName(file)));
}

}  // namespace
}  // namespace olva::store
