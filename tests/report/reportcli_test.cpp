// The olva-cli report contract, run against the built program on a data folder made by
// olva-cli startup with one subject and two measurements.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <vector>
#include <filesystem>
#include <string>

#include "store/database.h"
#include "support/clirun.h"
#include "support/fullfolder.h"

namespace olva::test {
namespace {

namespace fs = std::filesystem;

class ReportCli : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_ = new fs::path(fs::temp_directory_path() /
                               ("olva-report-cli-" + std::to_string(::getpid())));
        fs::remove_all(*folder_);
        fs::create_directories(*folder_);
        ASSERT_EQ(RunCli("startup --data-dir " + folder_->string()).exitCode, 0);
        store::Database db(*folder_ / "olva6.mdb", store::OpenMode::kSharedReadWrite);
        db.Execute(
            "INSERT INTO OvCust (CustNo, Name, Sex, DBirth, Addr, Tel) "
            "VALUES ('A001', '王小明', 1, 29500, '台北市', '02-2712-3456')");
        std::string values;
        for (int p = 1; p <= 24; ++p) values += std::string(p > 1 ? "," : "") + std::to_string(20 + 3 * p);
        std::string columns;
        for (int p = 1; p <= 24; ++p) columns += ",ME" + std::to_string(p);
        store::Statement s(db, "INSERT INTO OvData (CustNo, MeDate, MeVota, MEMO1, STD" + columns +
                                     ") VALUES (?1, 46000.5, 0, ?2, ''," + values + ")");
        s.Bind(1, std::string_view("a001 ")).Bind(2, std::string_view("主诉：失眠")).Run();
    }
    static void TearDownTestSuite() {
        fs::remove_all(*folder_);
        delete folder_;
    }
    static std::string Dir() { return " --data-dir " + folder_->string(); }
    static fs::path File(const std::string& name) { return *folder_ / name; }

    static fs::path* folder_;
};

fs::path* ReportCli::folder_ = nullptr;

TEST_F(ReportCli, PrintsTheReportAndItsPageCount) {
    const fs::path pdf = File("all.pdf");
    const CliResult r =
        RunCli("report" + Dir() + " --mkey 1 --options " + std::string(30, '1') + "100000201111" +
               " --pdf " + pdf.string());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const int pages = std::stoi(r.out);
    EXPECT_GT(pages, 8);
    EXPECT_EQ(r.out, std::to_string(pages) + " pages\n");
    const std::string bytes = ReadWholeFile(pdf.string());
    EXPECT_EQ(bytes.rfind("%PDF", 0), 0u);
    EXPECT_NE(bytes.find("MediaBox [0 0 595"), std::string::npos);  // A4
}

TEST_F(ReportCli, TextPagesPrintTheKnowledgeBasesTexts) {
    const fs::path pdf = File("texts.pdf");
    const CliResult r =
        RunCli("report" + Dir() + " --mkey 1 --options " + std::string(30, '1') + "100000201111" +
               " --pdf " + pdf.string());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const fs::path text = File("texts.txt");
    ASSERT_EQ(std::system(("pdftotext " + pdf.string() + " " + text.string()).c_str()), 0);
    std::string printed = ReadWholeFile(text.string());
    std::erase(printed, '\n');
    // The body-energy explanation of the shipped knowledge base (row 13, DtMA1).
    EXPECT_NE(printed.find("反映全身经络气血与元气的总体水平"), std::string::npos);
}

TEST_F(ReportCli, LetterPaperAndTheSettingsFilesOptions) {
    const fs::path pdf = File("letter.pdf");
    const CliResult r = RunCli("report" + Dir() + " --mkey 1 --paper letter --pdf " + pdf.string());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(ReadWholeFile(pdf.string()).find("MediaBox [0 0 612"), std::string::npos);
    // Every option off: the header alone.
    const CliResult none = RunCli("report" + Dir() + " --mkey=1 --options=" +
                                  std::string(42, '0') + " --pdf " + pdf.string());
    ASSERT_EQ(none.exitCode, 0) << none.err;
    EXPECT_EQ(none.out, "1 pages\n");
}

// The patient summary: one page, with the disclaimer at its foot, the knowledge base's
// first sentence for a meridian out of range and the change since the earlier visit.
TEST_F(ReportCli, SummaryPrintsOnePage) {
    {
        store::Database db(*folder_ / "olva6.mdb", store::OpenMode::kSharedReadWrite);
        std::string columns;
        std::string values;
        for (int p = 1; p <= 24; ++p) {
            columns += ",ME" + std::to_string(p);
            values += std::string(p > 1 ? "," : "") + std::to_string(18 + 3 * p);
        }
        db.Execute("INSERT INTO OvData (CustNo, MeDate, MeVota, STD" + columns +
                   ") VALUES ('a001', 45990.5, 0, ''," + values + ")");
    }
    for (const char* paper : {"a4", "letter"}) {
        const fs::path pdf = File(std::string("summary-") + paper + ".pdf");
        const CliResult r = RunCli("report" + Dir() + " --mkey 1 --summary --paper " + paper +
                                   " --pdf " + pdf.string());
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.out, "1 pages\n");
        EXPECT_EQ(r.err, "");
        const fs::path text = File("summary.txt");
        ASSERT_EQ(std::system(("pdftotext " + pdf.string() + " " + text.string()).c_str()), 0);
        std::string printed = ReadWholeFile(text.string());
        std::erase(printed, '\n');
        EXPECT_NE(printed.find("经络能量检测摘要"), std::string::npos);
        EXPECT_NE(printed.find("本功能所有数据仅供研究参考"), std::string::npos);
        EXPECT_NE(printed.find("与前次测量比较"), std::string::npos);
        EXPECT_NE(printed.find("(30 - 64)"), std::string::npos);
    }
}

TEST_F(ReportCli, SummaryFailuresFollowTheReportsRules) {
    const fs::path pdf = File("missing") / "s.pdf";
    const CliResult r = RunCli("report" + Dir() + " --mkey 1 --summary --pdf " + pdf.string());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_FALSE(fs::exists(pdf.parent_path()));
    const std::string bad = File("bad-summary.pdf").string();
    for (const std::string& c : {"report" + Dir() + " --mkey 99 --summary --pdf " + bad,
                                 "report" + Dir() + " --summary=yes --mkey 1 --pdf " + bad,
                                 "report" + Dir() + " --summary --pdf " + bad}) {
        const CliResult u = RunCli(c);
        EXPECT_EQ(u.exitCode, 2) << c;
        EXPECT_EQ(u.out, "") << c;
        EXPECT_EQ(std::count(u.err.begin(), u.err.end(), '\n'), 1) << c << ": " << u.err;
        EXPECT_FALSE(fs::exists(bad)) << c;
    }
}

TEST_F(ReportCli, BadUsageAndUnknownKeysExitTwoWithOneLine) {
    const std::string pdf = File("bad.pdf").string();
    const std::string cases[] = {
        "report" + Dir() + " --pdf " + pdf,
        "report" + Dir() + " --mkey 1",
        "report" + Dir() + " --mkey one --pdf " + pdf,
        "report" + Dir() + " --mkey 1 --paper a5 --pdf " + pdf,
        "report" + Dir() + " --mkey 1 --options 0101 --pdf " + pdf,
        "report" + Dir() + " --mkey 1 --colour --pdf " + pdf,
        "report" + Dir() + " --mkey 99 --pdf " + pdf,
    };
    for (const std::string& c : cases) {
        const CliResult r = RunCli(c);
        EXPECT_EQ(r.exitCode, 2) << c;
        EXPECT_EQ(r.out, "") << c;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c << ": " << r.err;
        EXPECT_FALSE(fs::exists(pdf)) << c;
    }
}

TEST_F(ReportCli, AFileThatCannotBeWrittenExitsOneAndLeavesNothing) {
    const fs::path pdf = File("missing") / "r.pdf";
    const CliResult r = RunCli("report" + Dir() + " --mkey 1 --pdf " + pdf.string());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_FALSE(fs::exists(pdf.parent_path()));
}

TEST_F(ReportCli, AFullDiskExitsOneAndKeepsTheOldFile) {
    // The report is bigger than the room left: the PDF writer loses bytes without saying so.
    for (const std::size_t room : {std::size_t{0}, std::size_t{16384}}) {
        FullFolder full(room);
        full.Put("r.pdf", "the report of last week");
        full.Fill();
        const CliResult r = RunCli("report" + Dir() + " --mkey 1 --pdf " + (full / "r.pdf").string(),
                                   full.CommandPrefix());
        EXPECT_EQ(r.exitCode, 1) << full.How() << ", room " << room << ": " << r.out << r.err;
        EXPECT_EQ(r.out, "") << room;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_EQ(full.Read("r.pdf"), "the report of last week") << room;
        EXPECT_EQ(full.Names(), std::vector<std::string>{"r.pdf"}) << "no leftovers, room " << room;
    }
}

// The number of a process that has ended.
long EndedProcess() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

TEST_F(ReportCli, LeftoversOfAnEndedReportGoAtTheNextReportToTheFile) {
    const fs::path folder = File("leftovers");
    fs::create_directories(folder);
    const fs::path pdf = folder / "r.pdf";
    const std::string ended = "r.pdf.part" + std::to_string(EndedProcess());
    // This test's own process still runs: its partial file is a report being written.
    const std::string running = "r.pdf.part" + std::to_string(::getpid());
    for (const std::string& name : {ended, running, std::string("r.pdf.partial"),
                                    std::string("other.pdf.part1")}) {
        std::ofstream(folder / name) << "%PDF-1.4 half";
    }
    const CliResult r = RunCli("report" + Dir() + " --mkey 1 --pdf " + pdf.string());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"other.pdf.part1", "r.pdf", running, "r.pdf.partial"}));
}

TEST_F(ReportCli, AReportEndedByKillLeavesNothingAfterTheNextRun) {
    const fs::path folder = File("killed");
    fs::create_directories(folder);
    const fs::path pdf = folder / "r.pdf";
    // Started in the background; ended as soon as its partial file shows.
    const pid_t child = ::fork();
    if (child == 0) {
        ::execl(OLVA_CLI_PATH, OLVA_CLI_PATH, "report", "--data-dir", folder_->c_str(), "--mkey",
                "1", "--pdf", pdf.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    const fs::path partial = folder / ("r.pdf.part" + std::to_string(child));
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    bool seen = false;
    while (!seen && std::chrono::steady_clock::now() < until) {
        seen = fs::exists(partial);
        if (!seen && ::waitpid(child, nullptr, WNOHANG) == child) break;
        if (!seen) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    if (seen) {
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
    }
    ASSERT_TRUE(seen) << "the report ended before its partial file was seen";
    ASSERT_TRUE(fs::exists(partial));

    const CliResult r = RunCli("report" + Dir() + " --mkey 1 --pdf " + pdf.string());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"r.pdf"});
}

}  // namespace
}  // namespace olva::test
