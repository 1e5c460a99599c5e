// The maker's programmes as kept in the repository: every file has its fields and at
// least one condition, its example measurement matches it once compiled, and a balanced
// measurement matches none. Run on the test fixtures and on content/programmes/. The
// shipped programmes also carry their safety notes, fit the GBK code page, use one name
// per thing, and share a generated population of measurements between them sensibly.

#include "tools/programmecontent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <set>

#include "analysis/analyse.h"
#include "model/textcodec.h"
#include "charts/bitmap.h"
#include "model/datetime.h"
#include "model/meridianmodel.h"
#include "model/meridiantable.h"
#include "model/textcodec.h"
#include "tools/programmepicture.h"
#include "programmes/programmestore.h"
#include "store/schema.h"
#include "store/testutil.h"
#include "support/safetynotes.h"

namespace olva::programmes {
namespace {

namespace fs = std::filesystem;
using store::CharacterCount;

const double kMeasured = EncodeDateTime({2026, 6, 1, 9, 0, 0});

fs::path SourceDir() {
    const char* dir = std::getenv("OLVA_SOURCE_DIR");
    return dir ? fs::path(dir) : fs::path(OLVA_SOURCE_DIR_FALLBACK);
}

// A subject of the sex and age (0: no birth date), measured on kMeasured.
SubjectData Subject(bool male, int age) {
    SubjectData subject;
    subject.Sex = male;
    if (age > 0) subject.DBirth = EncodeDateTime({2026 - age, 1, 1, 12, 0, 0});
    return subject;
}

EnergyIndices AnalyseValues(const std::array<double, kPointCount>& values,
                            const SubjectData& subject) {
    MeasurementRecord record;
    record.MeDate = kMeasured;
    for (int p = 0; p < kPointCount; ++p) record.ME[p] = values[p];
    static const CoefficientTable coefficients = MakeCoefficientTable(0, CoefficientTable{});
    return Analyse(record, subject, coefficients);
}

std::vector<std::string> MatchingNames(const std::vector<TherapyProgramme>& programmes,
                                       const std::array<double, kPointCount>& values, bool male,
                                       int age = 0) {
    const SubjectData subject = Subject(male, age);
    std::vector<std::string> names;
    for (const TherapyProgramme& p :
         MatchProgrammes(programmes, AnalyseValues(values, subject), subject, kMeasured)) {
        names.push_back(p.ProName);
    }
    return names;
}

bool IsDigits(const std::string& text, const char* allowed) {
    return text.size() == kConditionPositions &&
           text.find_first_not_of(allowed) == std::string::npos;
}

void CheckFields(const tools::ProgrammeContent& c) {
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
    const std::vector<tools::ProgrammeContent> contents = tools::ReadProgrammeFolder(folder);
    ASSERT_FALSE(contents.empty()) << folder;
    std::set<std::string> numbers;
    for (const tools::ProgrammeContent& c : contents) {
        CheckFields(c);
        EXPECT_TRUE(numbers.insert(c.programme.ProNo).second) << c.programme.ProNo;
    }

    store::test::TempFolder temp;
    tools::WriteMakerDatabase(temp / store::kMakerFile, contents);
    store::Database db(temp / store::kMakerFile, store::OpenMode::kReadOnly);
    EXPECT_TRUE(store::CheckSchema(db, store::FileLayout::kMaker).empty());
    const std::vector<TherapyProgramme> loaded = LoadProgrammes(db);
    ASSERT_EQ(loaded.size(), contents.size());

    for (const tools::ProgrammeContent& c : contents) {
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
            const auto names =
                MatchingNames(loaded, c.example->values, c.example->male, c.example->age);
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
    if (tools::ReadProgrammeFolder(folder).empty()) GTEST_SKIP() << "no programmes in " << folder;
    CheckFolder(folder);
    EXPECT_GE(tools::ReadProgrammeFolder(folder).size(), 24u);
}

TEST(MakerProgrammes, ABrokenFileOrATwiceUsedNumberIsRefusedNamingTheFile) {
    store::test::TempFolder temp;
    {
        std::ofstream(temp / "01_broken.yaml") << "ProNo: [unclosed\n";
    }
    try {
        tools::ReadProgrammeFile(temp / "01_broken.yaml");
        FAIL() << "no error";
    } catch (const tools::ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("01_broken.yaml"), std::string::npos) << e.what();
    }
    tools::ProgrammeContent a, b;
    a.file = "a.yaml";
    b.file = "b.yaml";
    a.programme.ProNo = b.programme.ProNo = "X1";
    EXPECT_THROW(tools::WriteMakerDatabase(temp / "x.mdb", {a, b}), tools::ContentError);
    EXPECT_FALSE(fs::exists(temp / "x.mdb"));
}

std::vector<tools::ProgrammeContent> ShippedProgrammes() {
    return tools::ReadProgrammeFolder(SourceDir() / "content/programmes");
}

// Every text of a programme that a window shows, by field name.
std::vector<std::pair<std::string, std::string>> ShownTexts(const TherapyProgramme& p) {
    std::vector<std::pair<std::string, std::string>> texts = {{"ProName", p.ProName},
                                                              {"ProData", p.ProData}};
    for (int k = 0; k < 3; ++k) texts.emplace_back("ProMed" + std::to_string(k + 1), p.ProMed[k]);
    for (int k = 0; k < 5; ++k) texts.emplace_back("ProHel" + std::to_string(k + 1), p.ProHel[k]);
    for (const ProgrammeCondition& r : p.conditions) {
        texts.emplace_back("ProSubN", r.ProSubN);
        texts.emplace_back("ProNote", r.ProNote);
    }
    return texts;
}

TEST(MakerProgrammes, EveryShownTextFitsTheGbkCodePageAndUsesOneNamePerThing) {
    for (const tools::ProgrammeContent& c : ShippedProgrammes()) {
        SCOPED_TRACE(c.file.filename().string());
        for (const auto& [field, text] : ShownTexts(c.programme)) {
            EXPECT_EQ(GbkToUtf8(Utf8ToGbk(text)), text) << field;
            for (const auto& [avoided, used] : olva::test::AvoidedNames()) {
                EXPECT_EQ(text.find(avoided), std::string::npos)
                    << field << " writes " << avoided << " where the content writes " << used;
            }
        }
    }
}

TEST(MakerProgrammes, NeedlingAndHerbalAdviceCarryTheirSafetyNotes) {
    for (const tools::ProgrammeContent& c : ShippedProgrammes()) {
        SCOPED_TRACE(c.file.filename().string());
        for (const std::string& m : olva::test::MissingNotes(c.programme.ProMed[0],
                                                             olva::test::NeedlingRules())) {
            ADD_FAILURE() << "ProMed1 " << m;
        }
        for (const std::string& m :
             olva::test::MissingNotes(c.programme.ProMed[1], olva::test::HerbRules())) {
            ADD_FAILURE() << "ProMed2 " << m;
        }
        // The self-care advice is shown (ProMed3 is not): a programme whose massage text
        // has cautions repeats them there.
        const std::string& massage = c.programme.ProMed[2];
        if (massage.find("不宜") != std::string::npos || massage.find("禁用") != std::string::npos) {
            EXPECT_NE(c.programme.ProHel[4].find("按摩注意："), std::string::npos)
                << "ProMed3 has cautions that ProHel5 does not show";
        }
    }
}

// A generated population of measurements: a whole-body level, a factor per meridian and
// per point, and a tilt of the hands against the feet, the left side against the right and
// the yin against the yang meridians, drawn around a balanced compensated profile. The random numbers are the engine's own 32-bit
// outputs turned into normal deviates here, so the population is the same everywhere.
class PopulationSource {
public:
    PopulationSource(std::uint32_t seed, double meridianSpread, double pointSpread,
                     double tiltSpread)
        : engine_(seed), meridian_(meridianSpread), point_(pointSpread), tilt_(tiltSpread) {}

    struct Measurement {
        std::array<double, kPointCount> values{};
        bool male = true;
        int age = 0;
    };

    Measurement Next() {
        Measurement m;
        m.male = Uniform() < 0.5;
        m.age = 20 + static_cast<int>(Uniform() * 60);
        const double level = std::clamp(47 + 12 * Normal(), 8.0, 120.0);
        const double upper = std::exp(tilt_ * Normal()), left = std::exp(tilt_ * Normal()),
                     yin = std::exp(tilt_ * Normal());
        std::array<double, kMeridianCount + 1> factor{};
        for (int k = 1; k <= kMeridianCount; ++k) factor[k] = std::exp(meridian_ * Normal());
        for (int p = 1; p <= kPointCount; ++p) {
            const int meridian = PointMeridian(p);
            double v = level * factor[meridian] * std::exp(point_ * Normal());
            if (IsHandPoint(p)) v *= upper;
            if (IsLeftPoint(p)) v *= left;
            if (IsYinPoint(p)) v *= yin;
            // Drawn as compensated values: the raw reading is what compensates to them.
            m.values[p - 1] = std::clamp(v / BuiltInCoefficients()[meridian - 1], 2.0, 180.0);
        }
        return m;
    }

private:
    double Uniform() { return (static_cast<double>(engine_()) + 0.5) / 4294967296.0; }
    double Normal() {  // Box-Muller
        const double u = Uniform(), v = Uniform();
        return std::sqrt(-2 * std::log(u)) * std::cos(6.283185307179586 * v);
    }

    std::mt19937 engine_;
    double meridian_, point_, tilt_;
};

struct PopulationShares {
    std::map<std::string, int> matches;  // programme name -> measurements it matches
    std::map<std::pair<std::string, std::string>, int> together;
    int listed = 0;                      // measurements listing at least one programme
    int size = 0;
};

PopulationShares MatchPopulation(const std::vector<TherapyProgramme>& programmes,
                                 PopulationSource source, int size) {
    PopulationShares shares;
    shares.size = size;
    for (const TherapyProgramme& p : programmes) shares.matches[p.ProName] = 0;
    for (int i = 0; i < size; ++i) {
        const PopulationSource::Measurement m = source.Next();
        const auto names = MatchingNames(programmes, m.values, m.male, m.age);
        if (!names.empty()) ++shares.listed;
        for (const std::string& a : names) {
            ++shares.matches[a];
            for (const std::string& b : names) ++shares.together[{a, b}];
        }
    }
    return shares;
}

double Percent(int count, int size) { return 100.0 * count / size; }

// Two populations of 20,000 measurements, a moderate and a wide spread between meridians
// (subjects of both sexes, aged 20 to 79). Bounds: in the wide population every programme
// matches at least 0.2 % of the measurements (its pattern occurs there) and none more than
// 25 %; in the moderate one none matches more than 10 % and at most half of the
// measurements list any programme. A programme whose finding lies inside another's (the
// pairs below) is listed together with it for at most a third of its own matches.
TEST(MakerProgrammes, AGeneratedPopulationIsSharedSensiblyBetweenTheProgrammes) {
    std::vector<TherapyProgramme> programmes;
    for (const tools::ProgrammeContent& c : ShippedProgrammes()) programmes.push_back(c.programme);
    if (programmes.empty()) GTEST_SKIP() << "no shipped programmes";
    struct Population {
        const char* name;
        std::uint32_t seed;
        double meridian, point, tilt;
    };
    const Population populations[] = {{"moderate", 20260601u, 0.14, 0.05, 0.05},
                                      {"wide", 20260602u, 0.28, 0.10, 0.10}};
    const std::pair<const char*, const char*> nested[] = {
        {"肝郁气滞", "自律神经失调"},      {"肾阳不足", "阴阳失衡（代谢减缓）"},
        {"肝阳上亢", "上实下虚（精神紧张）"}, {"胆经郁热", "上实下虚（精神紧张）"},
        {"心肾不交", "心火亢盛"},          {"肺脾气虚", "肺气虚弱"},
        {"脾肾阳虚", "肾阳不足"},          {"肾气不固", "肾阳不足"},
    };
    constexpr int kSize = 20000;
    for (const Population& population : populations) {
        SCOPED_TRACE(population.name);
        const PopulationShares shares = MatchPopulation(
            programmes,
            PopulationSource(population.seed, population.meridian, population.point,
                             population.tilt),
            kSize);
        const bool wide = std::string(population.name) == "wide";
        std::printf("%s population: %.1f %% list a programme\n", population.name,
                    Percent(shares.listed, kSize));
        for (const auto& [name, count] : shares.matches) {
            std::printf("  %6.2f %%  %s\n", Percent(count, kSize), name.c_str());
            if (wide) {
                EXPECT_GE(Percent(count, kSize), 0.2) << name << " almost never matches";
                EXPECT_LE(Percent(count, kSize), 25.0) << name << " dominates the list";
            } else {
                EXPECT_LE(Percent(count, kSize), 10.0) << name << " dominates the list";
            }
        }
        if (!wide) EXPECT_LE(Percent(shares.listed, kSize), 50.0);
        for (const auto& [inner, outer] : nested) {
            const auto own = shares.matches.find(inner);
            ASSERT_NE(own, shares.matches.end()) << inner;
            const auto both = shares.together.find({inner, outer});
            const int together = both == shares.together.end() ? 0 : both->second;
            std::printf("  %s with %s: %d of %d\n", inner, outer, together, own->second);
            EXPECT_LE(together * 3, own->second) << inner << " is mostly listed with " << outer;
        }
    }
}

TEST(ProgrammePicture, HighlightsTheChosenMeridiansInTheirColour) {
    const Bitmap none = tools::DrawProgrammePicture({});
    const Bitmap liver = tools::DrawProgrammePicture({"LR", "XX"});
    EXPECT_EQ(liver.width, tools::kProgrammePictureWidth);
    EXPECT_EQ(liver.height, tools::kProgrammePictureHeight);
    int green = 0;
    for (const Rgb& c : liver.pixels) green += c == Rgb{20, 140, 60};
    EXPECT_GT(green, 200);
    for (const Rgb& c : none.pixels) EXPECT_FALSE(c == (Rgb{20, 140, 60}));
}

}  // namespace
}  // namespace olva::programmes
