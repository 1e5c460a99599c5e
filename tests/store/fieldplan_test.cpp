// The fields a copy between two files takes come from the schema: what stays behind, how a
// value travels, and the groups later versions added that an older file may lack.

#include "store/fieldplan.h"

#include <gtest/gtest.h>

#include "store/database.h"
#include "store/schema.h"

namespace olva::store {
namespace {

std::vector<std::string> Names(const std::vector<FieldPlan>& plan) {
    std::vector<std::string> names;
    for (const FieldPlan& f : plan) names.push_back(f.name);
    return names;
}

std::vector<std::string> AllNames(const std::vector<FieldRun>& runs) {
    std::vector<std::string> names;
    for (const FieldRun& run : runs) {
        for (const std::string& n : Names(run.fields)) names.push_back(n);
    }
    return names;
}

// Every field of the table but the engine's keys and the ones left out, so a field the
// schema gains travels in every copy without a list of its own.
TEST(FieldPlan, RunsHoldEverySchemaFieldButKeysAndTheOnesLeftOut) {
    const struct {
        const char* table;
        std::vector<std::string> leaveOut;
    } cases[] = {{"OvCust", {}}, {"OvData", {}}, {"OvPro", {"ProGrp"}}, {"OvPrDt", {}},
                 {"OvCust", {"PREMEA"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        std::vector<FieldRun> runs =
            c.leaveOut.empty() ? CopyRuns(c.table, {}) : CopyRuns(c.table, {c.leaveOut[0]});
        std::vector<std::string> expected;
        for (const FieldDef& f : FindTable(FileLayout::kMain, c.table)->fields) {
            if (f.type == FieldType::kAutoIncrement) continue;
            if (!c.leaveOut.empty() && f.name == c.leaveOut[0]) continue;
            expected.push_back(f.name);
        }
        EXPECT_EQ(AllNames(runs), expected);
    }
}

TEST(FieldPlan, FlagsTravelAsFlagsAndOneFieldCanBeSetApart) {
    std::vector<FieldRun> runs = CopyRuns("OvData", {});
    SetKind(runs, "medate", Kind::kWholeSecond);
    for (const FieldRun& run : runs) {
        for (const FieldPlan& f : run.fields) {
            const Kind expected = f.name == "MeVota" || f.name == "PrtFG" ? Kind::kFlag
                                  : f.name == "MeDate"                    ? Kind::kWholeSecond
                                                                          : Kind::kCopy;
            EXPECT_EQ(f.kind, expected) << f.name;
        }
    }
}

// An older file lacks what later versions added: each addition is copied while the file
// has its fields and stops at the first one missing; a field every file has must be there.
TEST(FieldPlan, OlderFilesCopyTheAdditionsTheyHave) {
    const std::vector<std::string> programme = {"ProNo", "ProName", "ProData", "ProPict",
                                                "ProScal", "PrtFG"};
    std::vector<std::string> upToScrp2 = programme;
    for (const char* f : {"ProFN", "ProScrp1", "ProScrp2", "ProScrp4"}) upToScrp2.push_back(f);
    std::vector<std::string> condition = {"ProNo", "ProSubN", "ProNote", "ProAnd", "ProCond",
                                          "proagl", "ProEng", "ProFlg", "PrtFG"};
    const struct {
        const char* table;
        std::vector<std::string> columns;
        std::vector<std::string> copied;
    } cases[] = {
        {"OvPro", programme, programme},
        {"OvPro", upToScrp2,
         {"ProNo", "ProName", "ProData", "ProPict", "ProScal", "PrtFG", "ProFN", "ProScrp1",
          "ProScrp2"}},
        {"OvPrDt", condition,
         {"ProNo", "ProSubN", "ProNote", "ProAnd", "ProCond", "ProAGL", "ProEng", "ProFlg",
          "PrtFG"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        EXPECT_EQ(Names(PlanForColumns(CopyRuns(c.table, {"ProGrp"}), c.columns, "档案", c.table)),
                  c.copied);
    }

    std::vector<std::string> noFlag = programme;
    noFlag.pop_back();
    try {
        PlanForColumns(CopyRuns("OvPro", {"ProGrp"}), noFlag, "旧数据库", "OvPro");
        FAIL() << "a missing flag was taken";
    } catch (const MissingFieldError& e) {
        EXPECT_STREQ(e.what(), "旧数据库的数据表 OvPro 没有字段 PrtFG");
    }
}

TEST(FieldPlan, ATableTheMainDatabaseLacksIsRefused) {
    EXPECT_THROW(CopyRuns("OVMTDB", {}), DatabaseError);
}

}  // namespace
}  // namespace olva::store
