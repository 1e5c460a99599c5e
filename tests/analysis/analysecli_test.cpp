// Runs the built olva-cli analyse and checks its contract: one JSON object on stdout
// with the member names as keys; bad input gives one line on stderr, exit 2, no stdout.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/clirun.h"

namespace {

using olva::test::CliResult;

CliResult RunAnalyse(const std::string& args) { return olva::test::RunCli("analyse " + args); }

std::string Repeat(const std::string& value, int n, const char* sep = " ") {
    std::string s;
    for (int i = 0; i < n; ++i) s += (i ? sep : "") + value;
    return s;
}

using Json = nlohmann::ordered_json;

// The output as one JSON value; a parse error fails the test.
Json Parse(const std::string& text) {
    try {
        return Json::parse(text);
    } catch (const Json::parse_error& e) {
        ADD_FAILURE() << e.what() << "\n" << text;
        return {};
    }
}

std::vector<std::string> Keys(const Json& object) {
    std::vector<std::string> keys;
    for (const auto& item : object.items()) keys.push_back(item.key());
    return keys;
}

TEST(AnalyseCli, PrintsOneObjectWithEveryMember) {
    const CliResult r = RunAnalyse(
        "--sex male --date 2026-06-01T10:30:00 --birth 1983-12-01 "
        "--quality " +
        Repeat("80", 24, ",") + " --coefficient-mode 1 " + Repeat("50.0", 24));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const Json json = Parse(r.out);
    const std::vector<std::string> expected{
        "Average",        "QualityAverage",  "LowEnergy",       "Compensated",
        "Deviation",      "BandScale",       "HighWarning",     "HighAttention",
        "LowAttention",   "LowWarning",      "DiffAttention",   "DiffWarning",
        "GroupMean",      "YinMean",         "YangMean",        "UpperMean",
        "LowerMean",      "LeftMean",        "RightMean",       "GroupMin",
        "GroupMax",       "UpperLowerRatio", "LeftRightRatio",  "YinYangRatio",
        "AutonomicRatio", "EnergyLevel",     "UpperLowerLevel", "LeftRightLevel",
        "YinYangLevel",   "AutonomicLevel",  "PointState",      "MeridianMeanState",
        "SideState",      "PairMean",        "PairState",       "PairBalanceState",
        "ElementMean",    "ElementState",    "AgeReference",    "Eci",
        "PointBalance",   "MeridianBalance", "EnergyText",      "UpperLowerText",
        "LeftRightText",  "YinYangText",     "AutonomicText",   "AnalysisList",
        "FoodList",       "PrescriptionList"};
    EXPECT_EQ(Keys(json), expected);
    // 2026-06-01 minus 1983-12-01 is 15523 days, 42.53 years: reference 53, E.C.I. 88.3.
    EXPECT_EQ(json["AgeReference"], 53);
    EXPECT_DOUBLE_EQ(json["Eci"].get<double>(), 88.30188679245283);
    EXPECT_EQ(json["QualityAverage"], 80);
    EXPECT_EQ(json["LowEnergy"], false);
    EXPECT_EQ(json["ElementState"][0], Json::parse("[0,0,0]"));
    EXPECT_EQ(json["EnergyText"], "体能及元气状态正常");
    EXPECT_EQ(json["AnalysisList"][0], Json::parse(R"({"text":"   身体能量状况","key":13})"));
    EXPECT_EQ(json["FoodList"], Json::array());
}

TEST(AnalyseCli, DefaultsCompensateAndListMeridians) {
    const CliResult r = RunAnalyse(Repeat("50", 24));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const Json json = Parse(r.out);
    EXPECT_NEAR(json["Compensated"][13].get<double>(), 62.12, 0.005);  // point 14, LR left
    bool liver = false;
    for (const Json& entry : json["PrescriptionList"]) {
        liver = liver || entry == Json::parse(R"({"text":"【肝经异常】","key":8})");
    }
    EXPECT_TRUE(liver);
    EXPECT_EQ(json["AgeReference"], 58);  // no birth: age 40
}

TEST(AnalyseCli, BadInputGivesOneLineOnStderrAndExitTwo) {
    const std::string v = Repeat("50", 24);
    const std::string v23 = Repeat("50", 23);
    const std::string cases[] = {
        Repeat("50", 23),
        v + " 50",
        v23 + " abc",
        v23 + " 0",
        v23 + " -1",
        v23 + " nan",
        v23 + " inf",
        v23 + " 12x",
        "--date 2026-02-30T10:00:00 " + v,
        "--date 2026-06-01 " + v,
        "--date 2026-06-01T25:00:00 " + v,
        "--birth 1990-02-30 " + v,
        "--sex other " + v,
        "--quality 1,2,3 " + v,
        "--quality " + Repeat("80", 23, ",") + ",x " + v,
        "--coefficient-mode 2 " + v,
        "--unknown " + v,
        v + " --date",
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(args);
        const CliResult r = RunAnalyse(args);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_EQ(r.out, "");
        ASSERT_FALSE(r.err.empty());
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1);
    }
}

}  // namespace
