// The maker's programmes as kept in the repository: every file has its fields and at
// least one condition, its example measurement matches it once compiled, and a balanced
// measurement matches none. Run on the test fixtures and on content/programmes/.

#include "programmes/programmecontent.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>

#include "analysis/analyse.h"
#include "charts/bitmap.h"
#include "model/datetime.h"
#include "model/meridianmodel.h"
#include "model/meridiantable.h"
#include "programmes/programmepicture.h"
#include "programmes/programmestore.h"
#include "records/schema.h"
#include "records/testutil.h"

namespace olva::programmes {
namespace {

namespace fs = std::filesystem;
using records::CharacterCount;

const double kMeasured = EncodeDateTime({2026, 6, 1, 9, 0, 0});

fs::path SourceDir() {
    const char* dir = std::getenv("OLVA_SOURCE_DIR");
    return dir ? fs::path(dir) : fs::path(OLVA_SOURCE_DIR_FALLBACK);
}

EnergyIndices AnalyseValues(const std::array<double, kPointCount>& values, bool male) {
    MeasurementRecord record;
    record.MeDate = kMeasured;
    for (int p = 0; p < kPointCount; ++p) record.ME[p] = values[p];
    SubjectData subject;
    subject.Sex = male;
    return Analyse(record, subject, MakeCoefficientTable(0, CoefficientTable{}));
}

std::vector<std::string> MatchingNames(const std::vector<TherapyProgramme>& programmes,
                                       const std::array<double, kPointCount>& values, bool male) {
    SubjectData subject;
    subject.Sex = male;
    std::vector<std::string> names;
    for (const TherapyProgramme& p :
         MatchProgrammes(programmes, AnalyseValues(values, male), subject, kMeasured)) {
        names.push_back(p.ProName);
    }
    return names;
}

bool IsDigits(const std::string& text, const char* allowed) {
    return text.size() == kConditionPositions &&
           text.find_first_not_of(allowed) == std::string::npos;
}

void CheckFields(const ProgrammeContent& c) {
    SCOPED_TRACE(c.file.filename().string());
    const TherapyProgramme& p = c.programme;
    EXPECT_FALSE(p.ProNo.empty());
    EXPECT_LE(CharacterCount(p.ProNo), 12u);
    EXPECT_FALSE(p.ProName.empty());
    EXPECT_LE(CharacterCount(p.ProName), 24u);
    EXPECT_GE(CharacterCount(p.ProData), 100u);
    EXPECT_LE(CharacterCount(p.ProData), 400u);
    for (int k = 0; k < 3; ++k) EXPECT_FALSE(p.ProMed[k].empty()) << "ProMed" << k + 1;
    for (int k = 0; k < 5; ++k) EXPECT_FALSE(p.ProHel[k].empty()) << "ProHel" << k + 1;
    EXPECT_FALSE(p.conditions.empty()) << "a programme without conditions never matches";
    for (const ProgrammeCondition& r : p.conditions) {
        EXPECT_FALSE(r.ProSubN.empty());
        EXPECT_LE(CharacterCount(r.ProSubN), 24u);
        EXPECT_LE(CharacterCount(r.ProNote), 50u);
        EXPECT_TRUE(IsDigits(r.ProCond, "0123456789")) << r.ProCond;
        EXPECT_TRUE(IsDigits(r.ProAnd, "01")) << r.ProAnd;
    }
    EXPECT_FALSE(c.pictureMeridians.empty());
    for (const std::string& code : c.pictureMeridians) {
        EXPECT_GT(MeridianByCode(code), 0) << code;
    }
    EXPECT_TRUE(c.example.has_value()) << "every programme shows an example measurement";
}

// Compiles the folder and checks what the program will read from the shipped file.
void CheckFolder(const fs::path& folder) {
    const std::vector<ProgrammeContent> contents = ReadProgrammeFolder(folder);
    ASSERT_FALSE(contents.empty()) << folder;
    std::set<std::string> numbers;
    for (const ProgrammeContent& c : contents) {
        CheckFields(c);
        EXPECT_TRUE(numbers.insert(c.programme.ProNo).second) << c.programme.ProNo;
    }

    records::test::TempFolder temp;
    WriteMakerDatabase(temp / records::kMakerFile, contents);
    records::Database db(temp / records::kMakerFile, records::OpenMode::kReadOnly);
    EXPECT_TRUE(records::CheckSchema(db, records::FileLayout::kMaker).empty());
    const std::vector<TherapyProgramme> loaded = LoadProgrammes(db);
    ASSERT_EQ(loaded.size(), contents.size());

    for (const ProgrammeContent& c : contents) {
        SCOPED_TRACE(c.file.filename().string());
        const TherapyProgramme* p = FindProgrammeByName(loaded, c.programme.ProName);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->conditions.size(), c.programme.conditions.size());
        EXPECT_EQ(p->ProMed, c.programme.ProMed);
        EXPECT_EQ(p->ProHel, c.programme.ProHel);
        const std::string picture = ReadProgrammePicture(db, p->MKEY);
        const BitmapReadResult bitmap =
            ReadBitmapBytes(std::vector<std::uint8_t>(picture.begin(), picture.end()));
        EXPECT_TRUE(bitmap.ok) << bitmap.error;
        if (c.example) {
            const auto names = MatchingNames(loaded, c.example->values, c.example->male);
            EXPECT_NE(std::find(names.begin(), names.end(), c.programme.ProName), names.end())
                << "the example does not match its programme";
        }
    }

    std::array<double, kPointCount> balanced;
    balanced.fill(50.0);
    for (bool male : {true, false}) {
        const auto names = MatchingNames(loaded, balanced, male);
        EXPECT_TRUE(names.empty()) << "24 x 50 uA matches " << (names.empty() ? "" : names[0]);
    }
}

TEST(MakerProgrammes, FixturesHaveTheirFieldsAndMatchTheirExamples) {
    CheckFolder(SourceDir() / "tests/programmes/data");
}

TEST(MakerProgrammes, ShippedProgrammesHaveTheirFieldsAndMatchTheirExamples) {
    const fs::path folder = SourceDir() / "content/programmes";
    if (ReadProgrammeFolder(folder).empty()) GTEST_SKIP() << "no programmes in " << folder;
    CheckFolder(folder);
    EXPECT_GE(ReadProgrammeFolder(folder).size(), 24u);
}

TEST(MakerProgrammes, ABrokenFileOrATwiceUsedNumberIsRefusedNamingTheFile) {
    records::test::TempFolder temp;
    {
        std::ofstream(temp / "01_broken.yaml") << "ProNo: [unclosed\n";
    }
    try {
        ReadProgrammeFile(temp / "01_broken.yaml");
        FAIL() << "no error";
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("01_broken.yaml"), std::string::npos) << e.what();
    }
    ProgrammeContent a, b;
    a.file = "a.yaml";
    b.file = "b.yaml";
    a.programme.ProNo = b.programme.ProNo = "X1";
    EXPECT_THROW(WriteMakerDatabase(temp / "x.mdb", {a, b}), ContentError);
    EXPECT_FALSE(fs::exists(temp / "x.mdb"));
}

TEST(ProgrammePicture, HighlightsTheChosenMeridiansInTheirColour) {
    const Bitmap none = DrawProgrammePicture({});
    const Bitmap liver = DrawProgrammePicture({"LR", "XX"});
    EXPECT_EQ(liver.width, kProgrammePictureWidth);
    EXPECT_EQ(liver.height, kProgrammePictureHeight);
    int green = 0;
    for (const Rgb& c : liver.pixels) green += c == Rgb{20, 140, 60};
    EXPECT_GT(green, 200);
    for (const Rgb& c : none.pixels) EXPECT_FALSE(c == (Rgb{20, 140, 60}));
}

}  // namespace
}  // namespace olva::programmes
