#include "model/measurementrecord.h"

#include <gtest/gtest.h>

#include <locale>

#include "model/datetime.h"

namespace olva {
namespace {

TEST(MeasurementRecord, CompleteWhenAllValuesAboveZero) {
    MeasurementRecord record;
    record.ME.fill(50.0);
    EXPECT_TRUE(IsComplete(record));
    record.ME[23] = 0;
    EXPECT_FALSE(IsComplete(record));
    record.ME[23] = -1;
    EXPECT_FALSE(IsComplete(record));
    EXPECT_FALSE(IsComplete(MeasurementRecord{}));
}

TEST(QualityScores, EncodePiecesAreFiveCharacters) {
    struct Case {
        double score;
        std::string piece;
    };
    const Case cases[] = {{98.5, " 98.5"}, {100, "100.0"}, {0, "  0.0"},  {7.25, "  7.2"},
                          {7.35, "  7.3"}, {250, "100.0"}, {-3, "  0.0"}, {99.96, "100.0"}};
    for (const auto& c : cases) {
        std::array<double, kPointCount> scores{};
        scores[0] = c.score;
        const std::string text = EncodeQuality(scores);
        ASSERT_EQ(text.size(), 120u);
        EXPECT_EQ(text.substr(0, 5), c.piece) << c.score;
        EXPECT_EQ(text.substr(5, 5), "  0.0");
    }
}

TEST(QualityScores, DecodeTakesFiveCharacterPieces) {
    std::array<double, kPointCount> scores{};
    for (int i = 0; i < kPointCount; ++i) scores[static_cast<std::size_t>(i)] = 60 + i * 1.5;
    scores[5] = 100;
    EXPECT_EQ(DecodeQuality(EncodeQuality(scores)), scores);

    const std::array<double, kPointCount> zeros{};
    EXPECT_EQ(DecodeQuality(""), zeros);

    // Not a number, short text, odd blanks.
    const auto odd = DecodeQuality(" 98.5  abc 12  x.5 nan 1e2 50.0");
    EXPECT_DOUBLE_EQ(odd[0], 98.5);
    EXPECT_DOUBLE_EQ(odd[1], 0);
    EXPECT_DOUBLE_EQ(odd[2], 12);
    EXPECT_DOUBLE_EQ(odd[3], 0);
    EXPECT_DOUBLE_EQ(odd[4], 0);
    EXPECT_DOUBLE_EQ(odd[5], 0);
    EXPECT_DOUBLE_EQ(odd[6], 0);
}

// The program runs with the user's locale; a decimal comma must not leak into STD.
TEST(QualityScores, IgnoreTheLocale) {
    const char* old = std::setlocale(LC_ALL, nullptr);
    const std::string saved = old ? old : "C";
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8") && !std::setlocale(LC_ALL, "fr_FR.UTF-8")) {
        GTEST_SKIP() << "no locale with a decimal comma installed";
    }
    std::array<double, kPointCount> scores{};
    scores[0] = 98.5;
    const std::string text = EncodeQuality(scores);
    const auto back = DecodeQuality(text);
    std::setlocale(LC_ALL, saved.c_str());
    EXPECT_EQ(text.substr(0, 5), " 98.5");
    EXPECT_DOUBLE_EQ(back[0], 98.5);
}

TEST(Ages, BothAgesOnlyWithABirthDate) {
    MeasurementRecord record;
    record.MeDate = EncodeDate(2026, 6, 1);
    SubjectData subject;
    EXPECT_FALSE(AgeAtMeasurement(record, subject));
    EXPECT_FALSE(PresentAge(subject, record.MeDate));
    EXPECT_EQ(FormatAge(PresentAge(subject, record.MeDate)), "");
    subject.DBirth = -5;
    EXPECT_FALSE(AgeAtMeasurement(record, subject));

    subject.DBirth = record.MeDate - 365 * 42.5;
    ASSERT_TRUE(AgeAtMeasurement(record, subject));
    EXPECT_DOUBLE_EQ(*AgeAtMeasurement(record, subject), 42.5);
    EXPECT_EQ(FormatAge(AgeAtMeasurement(record, subject)), "42.5");
    EXPECT_DOUBLE_EQ(*PresentAge(subject, record.MeDate + 365), 43.5);
}

TEST(MeasurementRecord, Texts) {
    EXPECT_EQ(PotentialModeText(PotentialModeOf(true)), "高电位(扩大)");
    EXPECT_EQ(PotentialModeText(PotentialModeOf(false)), "标准电位(正常)");
    EXPECT_EQ(SexText(true), "男  性");
    EXPECT_EQ(SexText(false), "女  性");
}

}  // namespace
}  // namespace olva
