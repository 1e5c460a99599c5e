// Runs the built olva-cli analyse and checks its contract: one JSON object on stdout
// with the member names as keys; bad input gives one line on stderr, exit 2, no stdout.

#include <gtest/gtest.h>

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

// Strict enough JSON reader: accepts exactly one value and records the keys of the
// outermost object.
class JsonChecker {
public:
    explicit JsonChecker(const std::string& text) : s_(text) {}
    bool Check() {
        Space();
        if (!Value(0)) return false;
        Space();
        return i_ == s_.size();
    }
    std::vector<std::string> keys;

private:
    void Space() {
        while (i_ < s_.size() &&
               (s_[i_] == ' ' || s_[i_] == '\n' || s_[i_] == '\t' || s_[i_] == '\r')) {
            ++i_;
        }
    }
    bool Lit(const char* word) {
        const std::string w(word);
        if (s_.compare(i_, w.size(), w) != 0) return false;
        i_ += w.size();
        return true;
    }
    bool String(std::string* out) {
        if (i_ >= s_.size() || s_[i_] != '"') return false;
        ++i_;
        std::string v;
        while (i_ < s_.size() && s_[i_] != '"') {
            if (static_cast<unsigned char>(s_[i_]) < 0x20) return false;
            if (s_[i_] == '\\') ++i_;
            v += s_[i_++];
        }
        if (i_ >= s_.size()) return false;
        ++i_;
        if (out) *out = v;
        return true;
    }
    bool Number() {
        const std::size_t start = i_;
        if (i_ < s_.size() && s_[i_] == '-') ++i_;
        while (i_ < s_.size() && std::string("0123456789.eE+-").find(s_[i_]) != std::string::npos) {
            ++i_;
        }
        return i_ > start;
    }
    bool Value(int depth) {
        Space();
        if (i_ >= s_.size()) return false;
        const char c = s_[i_];
        if (c == '{') {
            ++i_;
            Space();
            if (i_ < s_.size() && s_[i_] == '}') return ++i_, true;
            while (true) {
                Space();
                std::string key;
                if (!String(&key)) return false;
                if (depth == 0) keys.push_back(key);
                Space();
                if (i_ >= s_.size() || s_[i_++] != ':') return false;
                if (!Value(depth + 1)) return false;
                Space();
                if (i_ < s_.size() && s_[i_] == ',') {
                    ++i_;
                    continue;
                }
                return i_ < s_.size() && s_[i_++] == '}';
            }
        }
        if (c == '[') {
            ++i_;
            Space();
            if (i_ < s_.size() && s_[i_] == ']') return ++i_, true;
            while (true) {
                if (!Value(depth + 1)) return false;
                Space();
                if (i_ < s_.size() && s_[i_] == ',') {
                    ++i_;
                    continue;
                }
                return i_ < s_.size() && s_[i_++] == ']';
            }
        }
        if (c == '"') return String(nullptr);
        if (c == 't') return Lit("true");
        if (c == 'f') return Lit("false");
        if (c == 'n') return Lit("null");
        return Number();
    }

    const std::string& s_;
    std::size_t i_ = 0;
};

TEST(AnalyseCli, PrintsOneObjectWithEveryMember) {
    const CliResult r = RunAnalyse(
        "--sex male --date 2026-06-01T10:30:00 --birth 1983-12-01 "
        "--quality " +
        Repeat("80", 24, ",") + " --coefficient-mode 1 " + Repeat("50.0", 24));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    JsonChecker json(r.out);
    ASSERT_TRUE(json.Check()) << r.out;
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
    EXPECT_EQ(json.keys, expected);
    // 2026-06-01 minus 1983-12-01 is 15523 days, 42.53 years: reference 53, E.C.I. 88.3.
    EXPECT_NE(r.out.find("\"AgeReference\": 53,"), std::string::npos);
    EXPECT_NE(r.out.find("\"Eci\": 88.30188679245283"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"QualityAverage\": 80,"), std::string::npos);
    EXPECT_NE(r.out.find("\"LowEnergy\": false"), std::string::npos);
    EXPECT_NE(r.out.find("\"ElementState\": [[0,0,0],[0,0,0]"), std::string::npos);
    EXPECT_NE(r.out.find("\"EnergyText\": \"体能及元气状态正常\""), std::string::npos);
    EXPECT_NE(r.out.find("{\"text\":\"   身体能量状况\",\"key\":13}"), std::string::npos);
    EXPECT_NE(r.out.find("\"FoodList\": []"), std::string::npos);
}

TEST(AnalyseCli, DefaultsCompensateAndListMeridians) {
    const CliResult r = RunAnalyse(Repeat("50", 24));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_TRUE(JsonChecker(r.out).Check());
    EXPECT_NE(r.out.find("62.12"), std::string::npos);  // LR left, built-in coefficient
    EXPECT_NE(r.out.find("{\"text\":\"【肝经异常】\",\"key\":8}"), std::string::npos);
    EXPECT_NE(r.out.find("\"AgeReference\": 58,"), std::string::npos);  // no birth: age 40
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
        v23 + " 1e308",
        v23 + " 1000.5",
        v23 + " 12x",
        "--date 2026-02-30T10:00:00 " + v,
        "--date 2026-06-01 " + v,
        "--date 2026-06-01T25:00:00 " + v,
        "--birth 1990-02-30 " + v,
        "--sex other " + v,
        "--quality 1,2,3 " + v,
        "--quality " + Repeat("80", 23, ",") + ",x " + v,
        "--quality " + Repeat("80", 23, ",") + ",inf " + v,
        "--quality " + Repeat("80", 23, ",") + ",nan " + v,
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

// A stored quality score is 100 - sd and may be below 0 or far from 0 ... 100; values up to
// 1000 µA are accepted. Every number printed is finite.
TEST(AnalyseCli, AcceptsAnyFiniteQualityScoreAndValuesUpTo1000) {
    const std::string cases[] = {
        "--quality " + Repeat("80", 23, ",") + ",-8.5 " + Repeat("50", 24),
        "--quality " + Repeat("-1e308", 24, ",") + " " + Repeat("50", 24),
        "--quality " + Repeat("1e308", 24, ",") + " " + Repeat("1000", 24),
        Repeat("50", 23) + " 1000",
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(args);
        const CliResult r = RunAnalyse(args);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.out.find("inf"), std::string::npos);
        EXPECT_EQ(r.out.find("nan"), std::string::npos);
        EXPECT_NE(r.out.find("\"QualityAverage\": "), std::string::npos);
    }
    const CliResult negative =
        RunAnalyse("--quality " + Repeat("-8.5", 24, ",") + " " + Repeat("50", 24));
    EXPECT_NE(negative.out.find("\"QualityAverage\": -8.5,"), std::string::npos) << negative.out;
}

}  // namespace
