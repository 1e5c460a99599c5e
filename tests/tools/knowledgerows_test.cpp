// The knowledge base as the repository keeps it (content/knowledge/): every row and field
// the program shows is there, and the attributes agree with what the program itself knows
// of the meridians.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "analysis/knowledge.h"
#include "model/textcodec.h"
#include "model/meridiantable.h"
#include "model/textcodec.h"
#include "store/schema.h"
#include "tools/knowledgecontent.h"
#include "support/safetynotes.h"

namespace olva::records {
namespace {

// Built from the compile-time source directory, so the tests read the repository's content and not
// an installed copy.
std::filesystem::path ContentFolder() {
    return std::filesystem::path(OLVA_SOURCE_DIR) / "content" / "knowledge";
}

class KnowledgeRowsTest : public testing::Test {
protected:
    void SetUp() override {
        rows_ = tools::ReadKnowledgeFolder(ContentFolder());
        // byKey_ keeps pointers into rows_. rows_ must not grow or be reassigned after this loop,
        // or every pointer dangles.
        for (const KnowledgeRow& row : rows_) byKey_[row.MKEY] = &row;
    }
    // The stored text of a field, empty when absent.
    std::string Field(int mkey, std::string_view field) const {
        // An unknown key and an absent field both give an empty string, so the checks below treat
        // missing and empty texts alike.
        const auto row = byKey_.find(mkey);
        if (row == byKey_.end()) return {};
        const auto it = row->second->texts.find(field);
        return it == row->second->texts.end() ? std::string() : it->second;
    }

    std::vector<KnowledgeRow> rows_;
    std::map<int, const KnowledgeRow*> byKey_;
};

// Lengths are measured with store::CharacterCount and not with the string's byte size.
std::size_t Characters(const std::string& utf8) { return store::CharacterCount(utf8); }

// "肺经" names the organ with 经 already; "心包" does not.
std::string ChannelName(const MeridianRow& row) {
    std::string name = std::string(row.channel) + std::string(row.shortName);
    if (!row.shortName.ends_with("经")) name += "经";
    return name;
}

// The earthly branch of the two hours that begin at `hour` (23 子, 1 丑, 3 寅 ...).
std::string BranchOf(int hour) {
    static const char* const branches[] = {"子", "丑", "寅", "卯", "辰", "巳",
                                           "午", "未", "申", "酉", "戌", "亥"};
    // The shift by one makes 23 and 0 share the first entry. For example, hour 23 gives (24 % 24)
    // / 2 = 0, hour 1 gives 2 / 2 = 1, and hour 11 gives 12 / 2 = 6.
    return branches[((hour + 1) % 24) / 2];
}

// "3am-5am" -> 3, "11pm-1am" -> 23.
int StartHour(std::string_view window) {
    // atoi reads only the leading digits. The two characters after them decide am or pm:
    // "11pm-1am" gives 11 % 12 + 12 = 23, and "12am" gives 0. The window must start with digits
    // followed by more text; otherwise find returns npos and substr throws std::out_of_range.
    const int hour = std::atoi(std::string(window).c_str());
    const bool pm = window.substr(window.find_first_not_of("0123456789"), 2) == "pm";
    return hour % 12 + (pm ? 12 : 0);
}

// Keys must run from 1 to kKnowledgeRowCount with no gap or repeat. The order relies on
// ReadKnowledgeFolder sorting its rows by key.
TEST_F(KnowledgeRowsTest, EveryRowIsThere) {
    std::vector<int> keys;
    for (const KnowledgeRow& row : rows_) keys.push_back(row.MKEY);
    std::vector<int> expected;
    for (int k = 1; k <= kKnowledgeRowCount; ++k) expected.push_back(k);
    EXPECT_EQ(keys, expected);
}

TEST_F(KnowledgeRowsTest, MeridianRowsHoldEveryText) {
    for (int m = 1; m <= kMeridianCount; ++m) {
        SCOPED_TRACE(Meridian(m).code);
        for (std::string_view field : kKnowledgeTextFields) {
            EXPECT_FALSE(Field(m, field).empty()) << field;
        }
        // The general explanation says enough to be useful.
        EXPECT_GE(Characters(Field(m, "DtMA1")), 80u);
    }
}

TEST_F(KnowledgeRowsTest, AssessmentRowsHoldTheirFourTexts) {
    // Keys from 13 up to kKnowledgeRowCount need only these four fields, not the full set of
    // meridian fields.
    for (int k = 13; k <= kKnowledgeRowCount; ++k) {
        SCOPED_TRACE(k);
        for (std::string_view field : {"DtMA1", "DtMA2", "DtMH1", "DtML1"}) {
            EXPECT_FALSE(Field(k, field).empty()) << field;
        }
    }
}

TEST_F(KnowledgeRowsTest, AttributesAgreeWithTheMeridianTable) {
    for (int m = 1; m <= kMeridianCount; ++m) {
        const MeridianRow& row = Meridian(m);
        SCOPED_TRACE(row.code);
        // The yin-organ kind picks one of the two values and every other kind picks the other.
        // DtEA2 must name the partner meridian's channel as ChannelName builds it.
        EXPECT_EQ(Field(m, "DtEA1"), row.organKind == OrganKind::kYinOrgan ? "里" : "表");
        EXPECT_EQ(Field(m, "DtEA2"), ChannelName(Meridian(row.partner)));
        // The element; the two fires name which fire they are.
        const std::string element(row.element);
        // An element ending in 火 is written as 火 followed by the full element in full-width
        // brackets.
        if (element.ends_with("火")) {
            EXPECT_EQ(Field(m, "DtEA4"), "火（" + element + "）");
        } else {
            EXPECT_EQ(Field(m, "DtEA4"), element);
        }
        // rfind with position 0 only matches at the start, so this checks that DtEA5 begins with
        // the branch of the meridian's start hour followed by 时.
        EXPECT_EQ(Field(m, "DtEA5").rfind(BranchOf(StartHour(row.timeWindow)) + "时", 0), 0u)
            << Field(m, "DtEA5");
        EXPECT_EQ(Field(m, "DtPot1"), row.sourcePoint);
        // Sedating and tonifying points are points of the meridian itself: "尺泽 LU5".
        for (std::string_view field : {"DtPot2", "DtPot3"}) {
            const std::string point = Field(m, field);
            const auto blank = point.find(' ');
            // ASSERT returns from the whole test, so one malformed point stops the checks for all
            // later meridians.
            ASSERT_NE(blank, std::string::npos) << point;
            // The text right after the first space must be the meridian's own code.
            EXPECT_EQ(point.substr(blank + 1, row.code.size()), row.code) << point;
        }
    }
}

TEST_F(KnowledgeRowsTest, PartnersAreMutual) {
    for (int m = 1; m <= kMeridianCount; ++m) {
        // Taking the partner twice must lead back to m, and the two partners must differ in DtEA1.
        EXPECT_EQ(Meridian(Meridian(m).partner).partner, m);
        EXPECT_NE(Field(m, "DtEA1"), Field(Meridian(m).partner, "DtEA1"));
    }
}

TEST_F(KnowledgeRowsTest, TextsFitTheGbkCodePage) {
    for (const KnowledgeRow& row : rows_) {
        for (const auto& [field, text] : row.texts) {
            // The UTF-8 to GBK to UTF-8 round trip must reproduce the text, so any character GBK
            // cannot hold fails here.
            EXPECT_EQ(GbkToUtf8(Utf8ToGbk(text)), text) << row.MKEY << " " << field;
        }
    }
}

TEST_F(KnowledgeRowsTest, PrescriptionsCarryTheirSafetyNotes) {
    for (int m = 1; m <= kMeridianCount; ++m) {
        for (std::string_view field : {"DtMH2", "DtML2", "DtMH3", "DtML3"}) {
            // Each note missing from a field is reported as a separate failure, naming the
            // meridian and the field.
            for (const std::string& missing :
                 olva::test::MissingNotes(Field(m, field), olva::test::NeedlingRules())) {
                ADD_FAILURE() << Meridian(m).code << " " << field << " " << missing;
            }
        }
    }
}

TEST_F(KnowledgeRowsTest, OneNamePerThing) {
    for (const KnowledgeRow& row : rows_) {
        for (const auto& [field, text] : row.texts) {
            // No text may contain any name from the avoided list. The message names the
            // replacement used elsewhere in the content.
            for (const auto& [avoided, used] : olva::test::AvoidedNames()) {
                EXPECT_EQ(text.find(avoided), std::string::npos)
                    << row.MKEY << " " << field << " writes " << avoided << " where the content writes "
                    << used;
            }
        }
    }
}

}  // namespace
}  // namespace olva::records
