// Runs the built olva-cli knowledge and analyse --knowledge against a fresh data folder
// (which receives the shipped knowledge base) and checks their contracts.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/clirun.h"

namespace {

using olva::test::CliResult;
using olva::test::RunCli;
using Json = nlohmann::ordered_json;

const char* const kFields[] = {"DtEA1",  "DtEA2", "DtEA3", "DtEA4", "DtEA5", "DtPot1", "DtPot2",
                               "DtPot3", "DtMA1", "DtMA2", "DtMA3", "DtMH1", "DtMH2",  "DtMH3",
                               "DtMH4",  "DtMH5", "DtML1", "DtML2", "DtML3", "DtML4",  "DtML5"};

class DataFolder {
public:
    DataFolder() {
        char dir[] = "/tmp/olva-knowledge-cli-XXXXXX";
        path_ = mkdtemp(dir);
    }
    ~DataFolder() { std::filesystem::remove_all(path_); }
    const std::filesystem::path& Path() const { return path_; }
    std::string Arg() const { return " --data-dir " + path_.string(); }

private:
    std::filesystem::path path_;
};

Json Parse(const CliResult& r) {
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    try {
        return Json::parse(r.out);
    } catch (const Json::parse_error& e) {
        ADD_FAILURE() << e.what() << "\n" << r.out;
        return {};
    }
}

void ExpectOneErrorLine(const CliResult& r, int exitCode) {
    EXPECT_EQ(r.exitCode, exitCode);
    EXPECT_EQ(r.out, "");
    ASSERT_FALSE(r.err.empty());
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
}

TEST(KnowledgeCli, PrintsEveryRowWithItsFieldsInOrder) {
    DataFolder data;
    const Json rows = Parse(RunCli("knowledge" + data.Arg()));
    ASSERT_TRUE(rows.is_array());
    ASSERT_EQ(rows.size(), 17u);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Json& row = rows[i];
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(row["MKEY"], static_cast<int>(i + 1));
        std::vector<std::string> keys;
        for (const auto& item : row.items()) keys.push_back(item.key());
        std::vector<std::string> expected{"MKEY"};
        expected.insert(expected.end(), std::begin(kFields), std::end(kFields));
        expected.push_back("DtGpM");
        EXPECT_EQ(keys, expected);
        for (const char* field : kFields) EXPECT_TRUE(row[field].is_string()) << field;
        EXPECT_TRUE(row["DtGpM"].is_number_unsigned());
        // Meridian rows carry their picture in a build that draws them; assessments none.
        if (i >= 12 || !OLVA_WITH_PICTURES) {
            EXPECT_EQ(row["DtGpM"], 0);
        } else {
            EXPECT_GT(row["DtGpM"].get<int>(), 1000);
        }
    }
    EXPECT_EQ(rows[0]["DtPot1"], "太渊 LU9");
    // Texts of several lines keep their line breaks.
    EXPECT_NE(rows[0]["DtMA1"].get<std::string>().find('\n'), std::string::npos);
}

TEST(KnowledgeCli, ChosenKeysComeInKeyOrderOnce) {
    DataFolder data;
    const Json rows = Parse(RunCli("knowledge" + data.Arg() + " 12 1 12"));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]["MKEY"], 1);
    EXPECT_EQ(rows[1]["MKEY"], 12);
    EXPECT_EQ(rows[1]["DtPot1"], "冲阳 ST42");
}

TEST(KnowledgeCli, AKeyWithoutARowOrNoKeyIsRefused) {
    DataFolder data;
    for (const char* args : {" 18", " 0", " 1 99", " -1", " x", " 1.5", " --all"}) {
        SCOPED_TRACE(args);
        ExpectOneErrorLine(RunCli(std::string("knowledge") + data.Arg() + args), 2);
    }
    ExpectOneErrorLine(RunCli("knowledge --data-dir"), 2);
}

TEST(KnowledgeCli, AnUnreadableKnowledgeBaseEndsWithOneLine) {
    DataFolder data;
    std::ofstream(data.Path() / "olvaCn.mdb") << "not a database";
    ExpectOneErrorLine(RunCli("knowledge" + data.Arg()), 1);
}

TEST(KnowledgeCli, AnOlderKnowledgeBaseWithoutPicturesShowsSizeZero) {
    DataFolder data;
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((data.Path() / "olvaCn.mdb").c_str(), &db), SQLITE_OK);
    std::string sql = "CREATE TABLE OVMTDB (MKEY INTEGER";
    for (const char* field : kFields) sql += std::string(", ") + field + " TEXT";
    sql += "); INSERT INTO OVMTDB (MKEY, DtMA1) VALUES (4, 'a' || char(13) || char(10) || 'b');";
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    const Json rows = Parse(RunCli("knowledge" + data.Arg()));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["MKEY"], 4);
    EXPECT_EQ(rows[0]["DtMA1"], "a\nb");
    EXPECT_EQ(rows[0]["DtMA2"], "");
    EXPECT_EQ(rows[0]["DtGpM"], 0);
}

// Hands low on both sides, feet high on both sides.
const char kLowHandsHighFeet[] =
    " 20 20 20 20 20 20 20 20 20 20 20 20 80 80 80 80 80 80 80 80 80 80 80 80";

TEST(AnalyseKnowledgeCli, EntriesCarryTheLinesTheirPanelsReceive) {
    DataFolder data;
    const Json rows = Parse(RunCli("knowledge" + data.Arg()));
    ASSERT_EQ(rows.size(), 17u);
    auto field = [&rows](int key, const char* name) {
        return rows[static_cast<std::size_t>(key - 1)][name].get<std::string>();
    };
    const Json a = Parse(RunCli("analyse --knowledge --sex male" + data.Arg() + kLowHandsHighFeet));

    const Json& energy = a["AnalysisList"][0];
    EXPECT_EQ(energy["key"], 13);
    ASSERT_EQ(a["EnergyLevel"], 0);
    EXPECT_EQ(energy["main"], Json({field(13, "DtMA1"), "", field(13, "DtMA2")}));
    EXPECT_EQ(energy["second"], Json::array());

    const Json& lung = a["AnalysisList"][5];  // LU, low on both sides
    ASSERT_EQ(lung["key"], 1);
    EXPECT_EQ(lung["main"], Json({"【肺经异常辨证】", "", field(1, "DtMA2"), "", field(1, "DtMA1"),
                                  "", field(1, "DtML1")}));
    EXPECT_EQ(lung["second"], Json({field(1, "DtML5")}));

    const Json& stomachFood = a["FoodList"].back();  // ST, high on both sides
    ASSERT_EQ(stomachFood["key"], 12);
    EXPECT_EQ(stomachFood["lines"], Json({field(12, "DtMA3"), "", field(12, "DtMH4")}));
    EXPECT_FALSE(stomachFood.contains("main"));

    const Json& lungPrescription = a["PrescriptionList"][0];
    ASSERT_EQ(lungPrescription["key"], 1);
    EXPECT_EQ(lungPrescription["lines"], Json({field(1, "DtML3"), "", field(1, "DtML2")}));
    const Json& stomachPrescription = a["PrescriptionList"].back();
    EXPECT_EQ(stomachPrescription["lines"], Json({field(12, "DtMH3"), "", field(12, "DtMH2")}));
}

TEST(AnalyseKnowledgeCli, TheSpecialTextFollowsAVeryLowEnergy) {
    DataFolder data;
    std::string values;
    for (int i = 0; i < 24; ++i) values += " 5";
    const Json a = Parse(RunCli("analyse --knowledge" + data.Arg() + values));
    ASSERT_EQ(a["EnergyLevel"], -3);
    const Json& main = a["AnalysisList"][0]["main"];
    ASSERT_EQ(main.size(), 5u);
    EXPECT_EQ(main[3], "");
    EXPECT_EQ(main[4], "【您的体能过度低落，请特别留意身体机能及经络的异常状态】");
}

TEST(AnalyseKnowledgeCli, WithoutTheOptionEntriesHoldTextAndKeyOnly) {
    const Json a = Parse(RunCli(std::string("analyse") + kLowHandsHighFeet));
    for (const char* list : {"AnalysisList", "FoodList", "PrescriptionList"}) {
        for (const Json& entry : a[list]) EXPECT_EQ(entry.size(), 2u) << entry.dump();
    }
}

TEST(AnalyseKnowledgeCli, BadUseOfTheOptionsIsRefused) {
    DataFolder data;
    ExpectOneErrorLine(RunCli(std::string("analyse --knowledge=yes") + kLowHandsHighFeet), 2);
    ExpectOneErrorLine(
        RunCli(std::string("analyse --knowledge") + kLowHandsHighFeet + " --data-dir"), 2);
    std::ofstream(data.Path() / "olvaCn.mdb") << "not a database";
    ExpectOneErrorLine(RunCli("analyse --knowledge" + data.Arg() + kLowHandsHighFeet), 1);
}

}  // namespace
