// The olva-cli calibrate contract, run against the built program: bad usage is one line on
// stderr and exit code 2; a run prints one JSON object and, in settings calibration, writes
// the settings file of the data folder. (A run takes about 5 s of real time.)

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/clirun.h"
#include "support/fullfolder.h"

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

// New values the settings file does not take are no result: one message on stderr, exit 1,
// nothing on stdout, and the file as it was.
TEST(CalibrateCli, ValuesThatCannotBeStoredAreNoSuccess) {
    const std::string old = "3900\r\n3800\r\n3700\r\n3600\r\n";
    struct Case {
        const char* what;
        std::function<std::filesystem::path(olva::test::FullFolder&, TempFolder&)> prepare;
    } cases[] = {
        {"a read-only settings file",
         [&](olva::test::FullFolder&, TempFolder& t) {
             std::ofstream(t.path / "OvDefCn6c.ini", std::ios::binary) << old;
             std::filesystem::permissions(t.path / "OvDefCn6c.ini",
                                          std::filesystem::perms::owner_read |
                                              std::filesystem::perms::group_read);
             return t.path;
         }},
        {"a settings file that is a folder",
         [&](olva::test::FullFolder&, TempFolder& t) {
             std::filesystem::create_directory(t.path / "OvDefCn6c.ini");
             return t.path;
         }},
        {"a full disk",
         [&](olva::test::FullFolder& full, TempFolder&) {
             full.Put("OvDefCn6c.ini", old);
             full.Put("olva.lock", "");
             full.Fill();
             return full.Path();
         }},
    };
    for (const Case& c : cases) {
        olva::test::FullFolder full;
        TempFolder folder;
        const std::filesystem::path dir = c.prepare(full, folder);
        const std::string prefix = dir == full.Path() ? full.CommandPrefix() : std::string();
        const CliResult r = olva::test::RunCli(
            "calibrate --simulate --sim-noise 0 --data-dir " + dir.string(), prefix);
        EXPECT_EQ(r.exitCode, 1) << c.what << ": " << r.out << r.err;
        EXPECT_EQ(r.out, "") << c.what << ": no \"pass\" as if stored";
        EXPECT_NE(r.err.find("校准值无法储存"), std::string::npos) << c.what << ": " << r.err;
        if (std::filesystem::is_regular_file(dir / "OvDefCn6c.ini")) {
            std::ifstream in(dir / "OvDefCn6c.ini", std::ios::binary);
            const std::string now((std::istreambuf_iterator<char>(in)), {});
            EXPECT_EQ(now, old) << c.what;
        }
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir)) {
            names.push_back(e.path().filename().string());
        }
        for (const std::string& name : names) {
            EXPECT_EQ(name.find(".tmp"), std::string::npos) << c.what << ": " << name;
        }
    }
}

}  // namespace
