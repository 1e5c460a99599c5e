// The olva-cli calibrate contract, run against the built program: bad usage is one line on
// stderr and exit code 2; a run prints one JSON object and, in settings calibration, writes
// the settings file of the data folder. (A run takes about 5 s of real time.)

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/clirun.h"

namespace {

using olva::test::CliResult;

struct TempFolder {
    TempFolder() {
        char dir[] = "/tmp/olva-calibrate-XXXXXX";
        path = mkdtemp(dir);
    }
    ~TempFolder() { std::filesystem::remove_all(path); }
    std::vector<std::string> SettingsLines() const {
        std::ifstream in(path / "OvDefCn6c.ini");
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(line);
        }
        return lines;
    }
    std::filesystem::path path;
};

CliResult Calibrate(const std::string& args) { return olva::test::RunCli("calibrate " + args); }

TEST(CalibrateCli, BadUsageIsOneLineAndExitTwo) {
    const char* const cases[] = {
        "",
        "--input probe",
        "--simulate --input patch",
        "--simulate --input",
        "--simulate --sim-reference 3600",
        "--simulate --sim-reference 3600,x",
        "--simulate --sim-reference 900,3600",
        "--simulate --sim-reference 3600,5000",
        "--simulate --sim-noise -1",
        "--simulate --sim-noise loud",
        "--simulate --sim-own-full-scale=1",
        "--simulate --data-dir",
        "--simulate --colour red",
        "--simulate extra",
    };
    for (const char* args : cases) {
        const CliResult r = Calibrate(args);
        EXPECT_EQ(r.exitCode, 2) << args;
        EXPECT_TRUE(r.out.empty()) << args;
        ASSERT_FALSE(r.err.empty()) << args;
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << args << ": " << r.err;
    }
}

TEST(CalibrateCli, SettingsCalibrationWritesTheSettingsFile) {
    TempFolder folder;
    const CliResult r = Calibrate("--simulate --data-dir " + folder.path.string() +
                                  " --input channel --sim-reference 3600,2700 --sim-noise 0");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const nlohmann::json j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j["mode"], "settings");
    EXPECT_EQ(j["pass"], false);  // 2700 is below 2800, and stored all the same
    EXPECT_EQ(j["standard"], 3600);
    EXPECT_EQ(j["high"], 2700);
    EXPECT_EQ(j["targets"], nlohmann::json::array({4000, 4000}));
    EXPECT_FALSE(j.contains("previous"));
    const std::vector<std::string> lines = folder.SettingsLines();
    ASSERT_GE(lines.size(), 7u);
    EXPECT_EQ(lines[0], "4000");  // the probe pair stays
    EXPECT_EQ(lines[1], "4000");
    EXPECT_EQ(lines[2], "3600");  // the channel pair is the new one
    EXPECT_EQ(lines[3], "2700");
    EXPECT_FALSE(lines[6].empty());  // the calibration date
}

TEST(CalibrateCli, RegisterCalibrationTunesTheTrims) {
    TempFolder folder;
    const CliResult r =
        Calibrate("--simulate --sim-own-full-scale --data-dir " + folder.path.string());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const nlohmann::json j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j["mode"], "register");
    EXPECT_EQ(j["pass"], true);
    EXPECT_NEAR(j["standard"].get<int>(), 4000, 30);
    EXPECT_NEAR(j["high"].get<int>(), 4000, 30);
    EXPECT_EQ(j["targets"], nlohmann::json::array({4000, 4000}));
    EXPECT_EQ(j["previous"], nlohmann::json::array({30, 29, 30, 29}));
    ASSERT_EQ(j["current"].size(), 4u);
    EXPECT_NE(j["current"][1], 29);  // the probe's standard trim moved
    EXPECT_EQ(j["current"][3], 29);  // the channel's did not
}

}  // namespace
