/*
 * Helpers shared by the store tests: test names per engine, fresh server schemas and main
 * databases, temporary folders, a recording lamp view, shipped and old-layout database files, and
 * small readers for rows and bytes. FreshServerUri creates an isolated schema and returns a URI
 * whose search path points at it; FreshMainDatabase builds on it for the server engine and uses an
 * in-memory main-layout database otherwise. TempFolder gives each test its own directory and
 * removes it on destruction; PutShippedFiles and MakeOldDatabase fill such folders.
 */
#include "testutil.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#include "store/schema.h"
#include "store/shippeddatabases.h"

namespace olva::store::test {

std::string EngineName(const ::testing::TestParamInfo<Engine>& info) {
    // Gives parameterized tests readable suffixes: "File" for the file engine, "Server" for every
    // other value.
    return info.param == Engine::kFile ? "File" : "Server";
}

std::string FreshServerUri() {
    // The environment variable wins over the built-in default; an empty value counts as unset.
    const char* base = std::getenv("OLVA_TEST_SERVER");
#ifdef OLVA_TEST_SERVER_URI
    if (!base || !*base) base = OLVA_TEST_SERVER_URI;
#endif
    if (!base || !*base) {
        throw std::runtime_error(
            "no test server: this test binary is not built with one, and OLVA_TEST_SERVER is "
            "not set");
    }
    static std::atomic<int> made{0};
    std::random_device random;
    // Process id, a per-process counter and a random part keep schemas of parallel test runs and
    // repeated calls apart, e.g. "t4242_3_815".
    const std::string schema = "t" + std::to_string(::getpid()) + "_" +
                               std::to_string(++made) + "_" + std::to_string(random() % 100000);
    {
        // The admin connection exists only to create the schema and is released at the end of the
        // block.
        std::unique_ptr<Database> admin = Database::Connect(base);
        admin->Execute("CREATE SCHEMA " + schema);
    }
    std::string uri = base;
    uri += uri.find('?') == std::string::npos ? '?' : '&';
    // Adds the option with ? or & depending on whether the base already has a query; %3D is an
    // encoded =, so the server puts the new schema on the search path.
    return uri + "options=-csearch_path%3D" + schema;
}

// Makes every given event (such as INSERT) on the table fail with "refused", so tests can force a
// write error halfway through.
void RefuseOn(Database& db, const std::string& event, const std::string& table) {
    if (!db.IsServer()) {
        db.Execute("CREATE TRIGGER refuse BEFORE " + event + " ON " + table +
                   " BEGIN SELECT RAISE(ABORT, 'refused'); END");
        return;
    }
    db.Execute(
        "CREATE OR REPLACE FUNCTION refuse() RETURNS trigger LANGUAGE plpgsql AS "
        "$$BEGIN RAISE EXCEPTION 'refused'; END$$");
    db.Execute("CREATE TRIGGER refuse BEFORE " + event + " ON " + table +
               " FOR EACH ROW EXECUTE FUNCTION refuse()");
}

std::unique_ptr<Database> FreshMainDatabase(Engine engine) {
    if (engine == Engine::kFile) {
        // The file engine needs no disk: an in-memory database with the main layout is enough.
        std::unique_ptr<Database> db = Database::InMemory();
        CreateSchema(*db, FileLayout::kMain);
        return db;
    }
    std::unique_ptr<Database> db = Database::Connect(FreshServerUri());
    // The schema from FreshServerUri starts empty, so the server tables are created here.
    EnsureServerSchema(*db);
    return db;
}

namespace fs = std::filesystem;

TempFolder::TempFolder() {
    // The counter keeps folders of one process apart; the pid keeps processes apart.
    static std::atomic<int> counter{0};
    path_ = fs::temp_directory_path() /
            ("olva-records-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // Clears a leftover folder of the same name from an earlier run before making it again.
    fs::remove_all(path_);
    fs::create_directories(path_);
}

TempFolder::~TempFolder() {
    // The error_code form keeps the destructor from throwing when removal fails.
    std::error_code ec;
    fs::remove_all(path_, ec);
}

void RecordingView::SetLamps(const StageLamps& value) {
    // Records only lamps whose state changes, e.g. lamp 3 going from yellow to green adds "lamp 3
    // green"; unchanged lamps add nothing.
    for (int i = 0; i < kStageLampCount; ++i) {
        if (value[i] != lamps[i]) {
            events.push_back("lamp " + std::to_string(i + 1) +
                             (value[i] == LampState::kGreen    ? " green"
                              : value[i] == LampState::kYellow ? " yellow"
                                                               : " off"));
        }
    }
    lamps = value;
}

void PutShippedFiles(const fs::path& folder) {
    // Built once per test program and copied: writing them costs several disk syncs.
    static const TempFolder shipped;
    // The comma expression runs WriteShippedDatabases once, on the first call, as part of the
    // static's initialisation.
    static const bool written = (WriteShippedDatabases(shipped.Path()), true);
    (void)written;
    for (const auto& entry : fs::directory_iterator(shipped.Path())) {
        fs::copy_file(entry.path(), folder / entry.path().filename(),
                      fs::copy_options::overwrite_existing);
    }
}

// Builds an empty old-layout database whose optional columns follow the layout flags, for
// conversion tests.
void MakeOldDatabase(const fs::path& path, const OldLayout& layout) {
    auto db = Database::Create(path);
    std::string cust =
        "CREATE TABLE OvCust (CustNo TEXT, Name TEXT, Sex INTEGER, DBirth REAL, Addr TEXT, "
        "Tel TEXT, Tel2 TEXT, Tel3 TEXT, ";
    if (layout.withEmail) cust += "EMail TEXT, ";
    cust += "BType TEXT, Height REAL, Weight REAL, Memo TEXT, CustCat TEXT, CustFG TEXT, "
            "PrtFG INTEGER, PREMEA REAL)";
    db->Execute(cust);
    std::string data =
        "CREATE TABLE OvData (MKEY INTEGER PRIMARY KEY, CustNo TEXT, MeDate REAL, MeVota INTEGER, "
        "MEMO1 TEXT, MEMO2 TEXT, AutoKey TEXT";
    for (int p = 1; p <= 24; ++p) data += ", ME" + std::to_string(p) + " REAL";
    data += ", PrtFG INTEGER";
    if (layout.withStd) data += ", STD TEXT";
    db->Execute(data + ")");
    std::string pro =
        "CREATE TABLE OvPro (MKEY INTEGER PRIMARY KEY, ProNo TEXT, ProName TEXT, ProData TEXT, "
        "ProPict BLOB, ProScal INTEGER, PrtFG INTEGER";
    // The group in order: ProFN, then ProScrp1 to 4, ProPrg1 to 4 and ProParm1 to 4;
    // proGroupFields takes a prefix, so 4 gives ProFN and ProScrp1 to 3.
    std::vector<std::string> group = {"ProFN"};
    for (const char* stem : {"ProScrp", "ProPrg", "ProParm"}) {
        for (int i = 1; i <= 4; ++i) group.push_back(stem + std::to_string(i));
    }
    for (int i = 0; i < layout.proGroupFields; ++i) pro += ", " + group[i] + " TEXT";
    db->Execute(pro + ")");
    std::string cond =
        "CREATE TABLE OvPrDt (MKEY INTEGER PRIMARY KEY, ProNo TEXT, ProSubN TEXT, ProNote TEXT, "
        "ProAnd TEXT, ProCond TEXT, ProEng REAL, ";
    if (layout.withAge) cond += "ProAGL INTEGER, ProAGH INTEGER, ";
    db->Execute(cond + "ProFlg INTEGER, PrtFG INTEGER)");
}

void AddSubject(Database& db, const std::string& custNo, const std::string& name, double birth,
                const std::vector<double>& measurementDates) {
    // Sex 1 and PrtFG 0 are fixed for every subject these helpers add.
    Statement s(db, "INSERT INTO OvCust (CustNo, Name, Sex, DBirth, PrtFG) VALUES (?1, ?2, 1, ?3, 0)");
    s.Bind(1, custNo).Bind(2, name).Bind(3, birth).Run();
    for (double when : measurementDates) {
        // Each date becomes one measurement with MeVota 1 and ME1 10.5; the key is left to the
        // database.
        Statement m(db, "INSERT INTO OvData (CustNo, MeDate, MeVota, ME1, PrtFG) VALUES (?1, ?2, 1, 10.5, 0)");
        m.Bind(1, custNo).Bind(2, when).Run();
    }
}

std::string ReadFileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

int CountRows(const fs::path& dbFile, const std::string& table) {
    Database db(dbFile, OpenMode::kReadOnly);
    // The table name is quoted, so any name can be counted without building broken SQL.
    Statement s(db, "SELECT count(*) FROM " + QuoteIdentifier(table));
    s.Step();
    return static_cast<int>(s.ColumnInteger(0));
}

}  // namespace olva::store::test
