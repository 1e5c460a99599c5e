// Every statement that finds a subject's measurements or a subject by its number must reach
// its rows through an index: at twenty years' size (a million measurements) a statement that
// reads OvData or OvCust whole for one subject turns a click into a wait. The engine is asked
// for the plan of each statement the operations below run, on a database made by the
// program's own schema code.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "history/measurementcsv.h"
#include "history/subjecthistory.h"
#include "model/meridianmodel.h"
#include "store/conversion.h"
#include "store/database.h"
#include "records/measurementstore.h"
#include "store/schema.h"
#include "records/subjectedit.h"
#include "records/subjectrecord.h"
#include "report/reportdata.h"

namespace olva::records {
namespace {

// The SQL text of every statement run on the connection while the operation runs.
std::vector<std::string> StatementsRunBy(store::Database& db, const std::function<void()>& operation) {
    std::vector<std::string> seen;
    auto record = [](unsigned, void* context, void* statement, void*) -> int {
        auto& list = *static_cast<std::vector<std::string>*>(context);
        const char* sql = sqlite3_sql(static_cast<sqlite3_stmt*>(statement));
        if (sql) list.emplace_back(sql);
        return 0;
    };
    sqlite3_trace_v2(db.Handle(), SQLITE_TRACE_STMT, record, &seen);
    operation();
    sqlite3_trace_v2(db.Handle(), 0, nullptr, nullptr);
    return seen;
}

// Whether the statement filters or joins on a subject number.
bool SelectsBySubjectNumber(const std::string& sql) {
    static const std::regex filter(R"(\b(WHERE|ON)\b.*CustNo)", std::regex::icase);
    return std::regex_search(sql, filter);
}

struct PlanRow {
    int id = 0;
    int parent = 0;
    std::string detail;
};

std::vector<PlanRow> PlanOf(store::Database& db, const std::string& sql) {
    store::Statement s(db, "EXPLAIN QUERY PLAN " + sql);
    std::vector<PlanRow> rows;
    while (s.Step()) {
        rows.push_back({static_cast<int>(s.ColumnInteger(0)), static_cast<int>(s.ColumnInteger(1)),
                        s.ColumnText(3)});
    }
    return rows;
}

// The names a statement gives OvData and OvCust (the tables themselves and their aliases).
std::set<std::string> NamesOfStoredTables(const std::string& sql) {
    std::set<std::string> names = {"OvData", "OvCust"};
    static const std::regex alias(R"(\b(OvData|OvCust)\s+(?:AS\s+)?([A-Za-z_]\w*))",
                                  std::regex::icase);
    static const std::set<std::string> keywords = {"WHERE", "SET", "JOIN", "ON", "ORDER",
                                                   "GROUP", "LIMIT", "AS", "USING", "INNER",
                                                   "LEFT", "VALUES"};
    for (std::sregex_iterator it(sql.begin(), sql.end(), alias), end; it != end; ++it) {
        std::string name = (*it)[2];
        std::string upper = name;
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (!keywords.count(upper)) names.insert(name);
    }
    return names;
}

std::string ScannedName(const std::string& detail) {
    if (detail.rfind("SCAN ", 0) != 0) return "";
    std::string rest = detail.substr(5);
    return rest.substr(0, rest.find(' '));
}

// What is wrong with the plan: a stored table read whole (unless the operation reads it
// whole by design), or any loop nested inside another that scans instead of searching.
std::vector<std::string> PlanFaults(const std::vector<PlanRow>& plan, const std::string& sql,
                                    const std::set<std::string>& readWhole) {
    std::vector<std::string> faults;
    const std::set<std::string> stored = NamesOfStoredTables(sql);
    std::map<int, int> loopsUnder;  // loops seen so far under each parent
    for (const PlanRow& row : plan) {
        const bool loop = row.detail.rfind("SCAN ", 0) == 0 || row.detail.rfind("SEARCH ", 0) == 0;
        if (!loop) continue;
        const std::string scanned = ScannedName(row.detail);
        if (!scanned.empty() && stored.count(scanned) && !readWhole.count(scanned)) {
            faults.push_back("reads a whole table: " + row.detail);
        }
        if (!scanned.empty() && loopsUnder[row.parent] > 0) {
            faults.push_back("scans inside another loop: " + row.detail);
        }
        ++loopsUnder[row.parent];
    }
    return faults;
}

class NumberPlans : public ::testing::Test {
protected:
    NumberPlans() : db_(store::Database::InMemory()) {
        store::CreateSchema(*db_, store::FileLayout::kMain);
        // A few rows so the operations find something; the plans do not depend on them.
        store::Statement subject(*db_,
                          "INSERT INTO OvCust (CustNo, Name, Sex, DBirth, PrtFG) VALUES (?1, ?2, 1, "
                          "30000, 0)");
        store::Statement data(*db_,
                       "INSERT INTO OvData (CustNo, MeDate, MeVota, PrtFG" + MeasurementValueColumns() +
                           ") VALUES (?1, ?2, 0, 0" + Values() + ")");
        for (const char* no : {"P001", " P002\t", "P003"}) {
            subject.Bind(1, std::string_view(no)).Bind(2, std::string_view("王小明")).Run();
            subject.Reset();
            for (double when : {45000.5, 45100.25}) {
                data.Bind(1, std::string_view(no)).Bind(2, when).Run();
                data.Reset();
            }
        }
        key_ = FindSubjectNumber(*db_, "P001")->rowKey;
    }

    static std::string Values() {
        std::string s;
        for (int p = 0; p < kPointCount; ++p) s += ", 40.5";
        return s;
    }

    std::unique_ptr<store::Database> db_;
    std::int64_t key_ = 0;
};

TEST_F(NumberPlans, EveryStatementBySubjectNumberUsesAnIndex) {
    store::Database& db = *db_;
    const MeridianModel meridians;
    struct Case {
        const char* operation;
        std::function<void()> run;
        std::set<std::string> readWhole;  // tables the operation reads whole by design
        bool byNumber = true;             // false: the operation needs no number look-up
    };
    const std::vector<Case> cases = {
        {"measurement list", [&] { ListMeasurements(db, "P001"); }, {}},
        {"measurement count", [&] { CountMeasurements(db, " P001 "); }, {}},
        {"subject by number", [&] { FindSubjectNumber(db, "p002"); }, {}},
        {"store a measurement",
         [&] {
             MeasurementRecord record;
             record.MeDate = 45200.5;
             record.ME.fill(42.0);
             CurrentSubject current;
             StoreMeasurement(db, ReadSubject(db, key_), record, current);
         },
         {},
         false},
        {"latest date", [&] { UpdateLatestDate(db, key_); }, {}},
        {"delete a measurement",
         [&] { DeleteMeasurement(db, ListMeasurements(db, "P001").front().MKEY, key_); },
         {}},
        {"add a subject",
         [&] {
             SubjectFields f;
             f.CustNo = "P009";
             f.Name = "李四";
             AddSubject(db, f);
         },
         {}},
        {"renumber a subject",
         [&] {
             SubjectFields f;
             f.CustNo = "P010";
             f.Name = "王小明";
             UpdateSubject(db, key_, f);
         },
         {}},
        {"history", [&] { history::FindSubjectByNumber(db, "P003"); }, {}},
        {"history visits",
         [&] {
             history::ReadSubjectHistory(db, *history::FindSubjectByNumber(db, "P003"),
                                         meridians.Coefficients());
         },
         {}},
        {"CSV of one subject",
         [&] {
             std::ostringstream out;
             const SubjectRecord s = *history::FindSubjectByNumber(db, "P003");
             history::WriteMeasurementsCsv(out, db, meridians.Coefficients(), &s);
         },
         {}},
        // Every measurement is written: reading both tables whole is the point, but each
        // measurement must find its subject through an index.
        {"CSV of every subject",
         [&] {
             std::ostringstream out;
             history::WriteMeasurementsCsv(out, db, meridians.Coefficients(), nullptr);
         },
         {"OvData", "OvCust", "d"}},
        {"report of a stored measurement",
         [&] {
             StoredMeasurementReport(db, ListMeasurements(db, "P003").front().MKEY,
                                             meridians, 46000);
         },
         {}},
        // Every subject's date is set: the subjects are read whole, each subject's
        // measurements through the index.
        {"latest dates after a conversion", [&] { store::UpdateLatestMeasurements(db); }, {"OvCust"}},
        {"delete a subject with its measurements",
         [&] { DeleteSubject(db, FindSubjectNumber(db, "P003")->rowKey); },
         {}},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        int checked = 0;
        for (const std::string& sql : StatementsRunBy(db, c.run)) {
            if (!SelectsBySubjectNumber(sql)) continue;
            ++checked;
            const std::vector<PlanRow> plan = PlanOf(db, sql);
            // OLVA_SHOW_PLANS=1 prints what the engine chose, for a look by hand.
            if (std::getenv("OLVA_SHOW_PLANS")) {
                std::printf("%s\n  %s\n", c.operation, sql.c_str());
                for (const PlanRow& row : plan) std::printf("    %s\n", row.detail.c_str());
            }
            for (const std::string& fault : PlanFaults(plan, sql, c.readWhole)) {
                ADD_FAILURE() << fault << "\n  in: " << sql;
            }
        }
        if (c.byNumber) EXPECT_GT(checked, 0) << "the operation ran no statement by subject number";
    }
}

// The check itself: a statement that compares the trimmed number any other way, or a
// number column without its index, is caught.
TEST_F(NumberPlans, AScanBySubjectNumberIsCaught) {
    const std::vector<std::string> slow = {
        "SELECT MKEY FROM OvData WHERE trim(CustNo) = ?1",
        "SELECT rowid FROM OvCust WHERE upper(CustNo) = ?1",
        "SELECT d.MKEY FROM OvData d JOIN OvCust c ON trim(c.CustNo) = trim(d.CustNo) "
        "WHERE c.rowid = ?1",
    };
    for (const std::string& sql : slow) {
        SCOPED_TRACE(sql);
        ASSERT_TRUE(SelectsBySubjectNumber(sql));
        EXPECT_FALSE(PlanFaults(PlanOf(*db_, sql), sql, {}).empty());
    }
}

TEST_F(NumberPlans, AnOlderDatabaseGainsTheNumberIndexesOnce) {
    db_->Execute("DROP INDEX OvDataTrimmedNo");
    db_->Execute("DROP INDEX OvCustTrimmedNo");
    const std::string sql = "SELECT MKEY FROM OvData WHERE " + OfSubjectCondition(1);
    ASSERT_FALSE(PlanFaults(PlanOf(*db_, sql), sql, {}).empty());

    store::EnsureLookupIndexes(*db_, store::FileLayout::kMain);
    EXPECT_TRUE(db_->HasIndex("OvDataTrimmedNo"));
    EXPECT_TRUE(db_->HasIndex("OvCustTrimmedNo"));
    EXPECT_TRUE(PlanFaults(PlanOf(*db_, sql), sql, {}).empty());
    // A second start-up finds nothing to do and runs no statement that changes the file.
    const std::vector<std::string> again =
        StatementsRunBy(*db_, [&] { store::EnsureLookupIndexes(*db_, store::FileLayout::kMain); });
    for (const std::string& s : again) EXPECT_EQ(s.find("CREATE"), std::string::npos) << s;
}

}  // namespace
}  // namespace olva::records
