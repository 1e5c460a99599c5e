// The olva-cli history contract, run against the built program: the visits of a subject
// with the figures `olva-cli analyse` prints for the same values and subject, the CSV
// export, and the errors.

#include <gtest/gtest.h>

#include <cmath>

#include <charconv>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "csvreader.h"
#include "model/datetime.h"
#include "store/database.h"
#include "store/datafolder.h"
#include "store/schema.h"
#include "records/measurementstore.h"
#include "records/subjectedit.h"
#include "support/clirun.h"
#include "support/fullfolder.h"
#include "store/testutil.h"

namespace olva::history {
namespace {

using json = nlohmann::ordered_json;
using olva::test::RunCli;

std::string Text(double v) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

int LineCount(const std::string& text) {
    int n = 0;
    for (char c : text) n += c == '\n';
    return n;
}

class HistoryCliTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = " --data-dir " + folder.Path().string();
        ASSERT_EQ(RunCli("startup" + dir).exitCode, 0);
        db = std::make_unique<store::Database>(folder / store::kMainFile,
                                                 store::OpenMode::kSharedReadWrite);
        records::SubjectFields f;
        f.CustNo = "Hx01";
        f.Name = "赵, \"六\"";
        f.Sex = false;
        f.DBirth = EncodeDate(1981, 2, 3);
        subject = records::ReadSubject(*db, records::AddSubject(*db, f).rowKey);
    }
    MeasurementRecord Store(double date, bool high, double base, bool complete = true) {
        MeasurementRecord r;
        r.MeDate = date;
        r.MeVota = high;
        for (int p = 0; p < kPointCount; ++p) {
            r.ME[p] = base + (p * 5 % 7) * (p % 3 ? 2.25 : -1.5) + p * 0.1;
            r.Quality[p] = std::round(800 + 10 * (p % 7) + 10 * std::fmod(date * 7.31 + base * 3.7, 9.7)) / 10;  // each visit its own
        }
        if (!complete) r.ME[3] = 0;
        CurrentSubject current;
        records::StoreMeasurement(*db, subject, r, current);
        return r;
    }
    std::string AnalyseArguments(const MeasurementRecord& r) {
        std::string a = "analyse --sex female --birth 1981-02-03 --date " +
                        FormatIsoDateTime(DecodeDateTime(r.MeDate)) + " --quality ";
        for (int p = 0; p < kPointCount; ++p) a += (p ? "," : "") + Text(r.Quality[p]);
        for (double v : r.ME) a += " " + Text(v);
        return a;
    }

    store::test::TempFolder folder;
    std::string dir;
    std::unique_ptr<store::Database> db;
    records::SubjectRecord subject;
};

TEST_F(HistoryCliTest, VisitsOldestFirstWithTheNumbersOfAnalyse) {
    const MeasurementRecord late = Store(EncodeDateTime({2025, 6, 1, 10, 0, 0}), true, 72);
    Store(EncodeDateTime({2025, 3, 1, 9, 0, 0}), false, 30, /*complete=*/false);
    const MeasurementRecord early = Store(EncodeDateTime({2025, 1, 15, 14, 45, 30}), false, 35);

    const auto r = RunCli("history" + dir + " --subject hx01");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const json out = json::parse(r.out);
    EXPECT_EQ(out["CustNo"], "Hx01");
    EXPECT_EQ(out["Name"], "赵, \"六\"");
    ASSERT_EQ(out["Visits"].size(), 2u);

    const MeasurementRecord* expected[] = {&early, &late};
    for (std::size_t v = 0; v < 2; ++v) {
        const json& visit = out["Visits"][v];
        std::vector<std::string> keys;
        for (const auto& item : visit.items()) keys.push_back(item.key());
        EXPECT_EQ(keys, (std::vector<std::string>{
                            "MKEY", "MeDate", "PotentialMode", "Average", "Eci", "UpperLowerRatio",
                            "LeftRightRatio", "YinYangRatio", "AutonomicRatio", "EnergyLevel",
                            "UpperLowerLevel", "LeftRightLevel", "YinYangLevel", "AutonomicLevel"}));
        EXPECT_EQ(visit["MKEY"], expected[v]->MKEY);
        EXPECT_EQ(visit["MeDate"].get<double>(), expected[v]->MeDate);
        EXPECT_EQ(visit["PotentialMode"], v == 0 ? "standard" : "high");

        const auto a = RunCli(AnalyseArguments(*expected[v]));
        ASSERT_EQ(a.exitCode, 0) << a.err;
        const json analysed = json::parse(a.out);
        for (const char* key : {"Average", "Eci", "UpperLowerRatio", "LeftRightRatio",
                                "YinYangRatio", "AutonomicRatio", "EnergyLevel", "UpperLowerLevel",
                                "LeftRightLevel", "YinYangLevel", "AutonomicLevel"}) {
            EXPECT_EQ(visit[key].dump(), analysed[key].dump()) << key << " of visit " << v;
        }
    }
}

TEST_F(HistoryCliTest, SubjectWithoutCompleteVisitsHasAnEmptyList) {
    Store(EncodeDate(2025, 1, 1), false, 40, /*complete=*/false);
    const auto r = RunCli("history" + dir + " --subject=Hx01");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(json::parse(r.out)["Visits"], json::array());
}

TEST_F(HistoryCliTest, CsvOfTheSubject) {
    Store(EncodeDateTime({2025, 2, 2, 8, 0, 0}), false, 40);
    Store(EncodeDateTime({2025, 1, 1, 8, 0, 0}), true, 50, /*complete=*/false);
    const std::string file = (folder / "历史.csv").string();
    const auto r = RunCli("history" + dir + " --subject HX01 --csv '" + file + "'");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "");
    const std::string text = olva::test::ReadWholeFile(file);
    EXPECT_EQ(text.substr(0, 3), "\xEF\xBB\xBF");
    const auto rows = test::ReadCsv(text);
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 3u);
    EXPECT_EQ((*rows)[1][1], "赵, \"六\"");
    EXPECT_EQ((*rows)[1][4], "2025-01-01T08:00:00");
    EXPECT_EQ((*rows)[2][4], "2025-02-02T08:00:00");
}

// A full disk: the CSV is written beside the file and renamed only when complete, so the
// old file stays and nothing is left beside it.
TEST_F(HistoryCliTest, CsvOnAFullDiskExitsOneAndKeepsTheOldFile) {
    for (int v = 0; v < 6; ++v) Store(EncodeDate(2025, 1, 1 + v), v % 2 == 1, 40 + v);
    for (const std::size_t room : {std::size_t{0}, std::size_t{1024}}) {
        olva::test::FullFolder full(room);
        full.Put("h.csv", "the export of last week");
        full.Fill();
        const auto r = RunCli("history" + dir + " --subject Hx01 --csv " + (full / "h.csv").string(),
                              full.CommandPrefix());
        EXPECT_EQ(r.exitCode, 1) << full.How() << ", room " << room << ": " << r.err;
        EXPECT_EQ(LineCount(r.err), 1) << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(full.Read("h.csv"), "the export of last week") << room;
        EXPECT_EQ(full.Names(), std::vector<std::string>{"h.csv"}) << "no leftovers, room " << room;
    }
}

// Texts people typed open in a spreadsheet as text, never as a formula; numbers stay numbers.
TEST_F(HistoryCliTest, CsvTextsThatLookLikeFormulasOpenAsText) {
    records::SubjectFields f;
    f.CustNo = "-2+3";
    f.Name = "=HYPERLINK(\"http://example.invalid\",\"看\")";
    subject = records::ReadSubject(*db, records::AddSubject(*db, f).rowKey);
    Store(EncodeDate(2025, 3, 3), false, 45);
    db->Execute("UPDATE OvData SET MEMO1 = '@SUM(A1:A2)' WHERE CustNo = '-2+3'");
    const std::string file = (folder / "f.csv").string();
    const auto r = RunCli("history" + dir + " --subject=-2+3 --csv " + file);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto rows = test::ReadCsv(olva::test::ReadWholeFile(file));
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 2u);
    const std::vector<std::string>& row = (*rows)[1];
    EXPECT_EQ(row[0], "'-2+3");
    EXPECT_EQ(row[1], "'" + f.Name);
    EXPECT_EQ(row.back(), "'@SUM(A1:A2)");
    for (const std::string& field : row) {
        if (field.empty() || field[0] != '\'') continue;
        EXPECT_TRUE(field == row[0] || field == row[1] || field == row.back()) << field;
    }
}

TEST_F(HistoryCliTest, ErrorsExitTwoWithOneLine) {
    for (const std::string& args : std::vector<std::string>{
             "history" + dir + " --subject NOBODY",
             "history" + dir,
             "history" + dir + " --subject",
             "history" + dir + " --subject Hx01 --csv",
             "history" + dir + " --subject Hx01 --table",
         }) {
        const auto r = RunCli(args);
        EXPECT_EQ(r.exitCode, 2) << args;
        EXPECT_EQ(LineCount(r.err), 1) << args << "\n" << r.err;
        EXPECT_EQ(r.out, "") << args;
    }
}

}  // namespace
}  // namespace olva::history
