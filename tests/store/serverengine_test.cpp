// The main database on a database server: the dialect the statements are said in, the
// choice of database, the server's schema, moving a practice onto the server, and the
// order of texts equal to the database file's.

#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "store/database.h"
#include "store/databasechoice.h"
#include "store/databasestartup.h"
#include "store/schema.h"
#include "store/serverengine.h"
#include "store/servermigration.h"
#include "testutil.h"

namespace olva::store {
namespace {

TEST(ServerDialect, StatementsAreSaidInTheServersWords) {
    struct Case {
        const char* sql;
        const char* server;
    };
    const Case cases[] = {
        {"SELECT a FROM t WHERE x = ?1 AND y = ?12", "SELECT a FROM t WHERE x = $1 AND y = $12"},
        {"UPDATE t SET a = ?, b = ? WHERE c = ?", "UPDATE t SET a = $1, b = $2 WHERE c = $3"},
        {"SELECT '?1', 'it''s ?' FROM t WHERE a = ?1", "SELECT '?1', 'it''s ?' FROM t WHERE a = $1"},
        {"SELECT \"CustNo\", \"Odd\"\"Name\" FROM \"OvCust\"",
         "SELECT \"custno\", \"odd\"\"name\" FROM \"ovcust\""},
        {"SELECT trim(CustNo, ' ' || char(9)) FROM OvData",
         "SELECT trim(CustNo, ' ' || chr(9)) FROM OvData"},
        {"SELECT mychar(1), CHAR(65) FROM t", "SELECT mychar(1), chr(65) FROM t"},
        {"SELECT MKEY FROM OvPro ORDER BY ProNo COLLATE GBK, rowid",
         "SELECT MKEY FROM OvPro ORDER BY convert_to(ProNo, 'GB18030'), rowid"},
        {"SELECT rowid FROM OvCust WHERE trim(CustNo, ' ' || char(9)) = ?1 COLLATE NOCASE",
         "SELECT rowid FROM OvCust WHERE lower(trim(CustNo, ' ' || chr(9))) = lower($1)"},
        {"CREATE INDEX i ON OvCust (trim(\"CustNo\", ' ' || char(9)) COLLATE NOCASE)",
         "CREATE INDEX i ON OvCust (lower(trim(\"custno\", ' ' || chr(9))))"},
        {"INSERT INTO OvCust (CustNo) VALUES (?1)",
         "INSERT INTO OvCust (CustNo) VALUES ($1) RETURNING rowid"},
    };
    for (const Case& c : cases) EXPECT_EQ(TranslateForServer(c.sql), c.server) << c.sql;
}

TEST(ServerAddress, ThePasswordIsNeverShown) {
    EXPECT_EQ(ShownServerUri("postgresql://olva:secret@db.local:5432/praxis"),
              "postgresql://olva@db.local:5432/praxis");
    EXPECT_EQ(ShownServerUri("postgresql://olva@db.local/praxis"), "postgresql://olva@db.local/praxis");
    EXPECT_EQ(ShownServerUri("postgres://db.local/praxis"), "postgres://db.local/praxis");
    EXPECT_TRUE(IsServerUri("PostgreSQL://x/y"));
    EXPECT_FALSE(IsServerUri("/home/olva/olva6.mdb"));
    EXPECT_FALSE(IsServerUri("mysql://x/y"));
}

TEST(DatabaseChoiceTest, TheOptionWinsThenTheFileThenTheDataFolder) {
    test::TempFolder folder;
    EXPECT_FALSE(ChooseDatabase(std::nullopt, folder.Path()).IsServer());
    EXPECT_EQ(DatabaseInUseText(ChooseDatabase(std::nullopt, folder.Path())), "数据库：本机 olva6.mdb");

    std::ofstream(folder / kDatabaseConfFile) << "# the practice's server\n\n  postgresql://olva@db/praxis  \n";
    EXPECT_EQ(ChooseDatabase(std::nullopt, folder.Path()).uri, "postgresql://olva@db/praxis");
    EXPECT_EQ(ChooseDatabase(std::string("postgresql://x@other/db"), folder.Path()).uri,
              "postgresql://x@other/db");
    EXPECT_EQ(DatabaseInUseText({"postgresql://olva:pw@db/praxis"}), "数据库：服务器 postgresql://olva@db/praxis");

    std::ofstream(folder / kDatabaseConfFile) << "C:\\olva\\olva6.mdb\n";
    EXPECT_THROW(ChooseDatabase(std::nullopt, folder.Path()), DatabaseError);
    EXPECT_THROW(ChooseDatabase(std::string("olva6.mdb"), folder.Path()), DatabaseError);
}

TEST(DatabaseChoiceTest, TheOptionIsTakenOutOfTheArguments) {
    using Args = std::vector<std::string>;
    EXPECT_EQ(DatabaseArgument(Args{"--database", "postgresql://a/b", "--x"}), "postgresql://a/b");
    EXPECT_EQ(DatabaseArgument(Args{"--database=postgresql://a/b"}), "postgresql://a/b");
    EXPECT_EQ(DatabaseArgument(Args{"--database"}), "");
    EXPECT_EQ(DatabaseArgument(Args{"--data-dir", "d"}), std::nullopt);
    EXPECT_EQ(WithoutDatabaseArgument(Args{"a", "--database", "u", "b", "--database=v"}), (Args{"a", "b"}));
}

TEST(ServerConnection, AServerThatCannotBeReachedIsNamedWithTheCause) {
    try {
        Database::Connect("postgresql://olva:secret@/none?host=/nonexistent-folder&port=1");
        FAIL() << "connected";
    } catch (const DatabaseError& e) {
        const std::string text = e.what();
        EXPECT_NE(text.find("postgresql://olva@/none"), std::string::npos) << text;
        EXPECT_EQ(text.find("secret"), std::string::npos) << text;
        EXPECT_NE(text.find("nonexistent-folder"), std::string::npos) << text;
    }
}

// ---- against the test server ----

TEST(ServerSchema, MadeOnceWithItsVersionAndRefusedWhenNewer) {
    std::unique_ptr<Database> db = Database::Connect(test::FreshServerUri());
    EXPECT_EQ(EnsureServerSchema(*db), 5);
    EXPECT_EQ(EnsureServerSchema(*db), 0);
    EXPECT_TRUE(CheckSchema(*db, FileLayout::kMain).empty());
    EXPECT_TRUE(db->HasIndex("OvDataTrimmedNo"));
    EXPECT_EQ(db->IndexColumns("OvDataCust"), (std::vector<std::string>{"custno", "medate"}));
    db->Execute(std::string("UPDATE ") + kServerSchemaTable + " SET version = 99");
    EXPECT_THROW(EnsureServerSchema(*db), DatabaseError);
}

TEST(ServerValues, EveryKindOfValueComesBackAsItWent) {
    std::unique_ptr<Database> db = test::FreshMainDatabase(test::Engine::kServer);
    const std::string picture("\x89PNG\0\x01\xff", 7);
    Statement put(*db, "INSERT INTO OvPro (ProNo, ProName, ProPict, ProScal, ProData) VALUES (?1, ?2, ?3, ?4, ?5)");
    put.Bind(1, "P1").Bind(2, Value::Text("经络 'A'")).Bind(3, Value::Blob(picture)).Bind(4, 1).Bind(5, Value::Null());
    put.Step();
    const std::int64_t key = db->LastInsertRowId();
    EXPECT_GT(key, 0);
    Statement get(*db, "SELECT ProName, ProPict, ProScal, ProData, MKEY, rowid FROM OvPro WHERE MKEY = ?1");
    get.Bind(1, key);
    ASSERT_TRUE(get.Step());
    EXPECT_EQ(get.Column(0), Value::Text("经络 'A'"));
    EXPECT_EQ(get.Column(1), Value::Blob(picture));
    EXPECT_EQ(get.Column(2), Value::Integer(1));
    EXPECT_TRUE(get.ColumnIsNull(3));
    EXPECT_EQ(get.ColumnInteger(4), key);
    EXPECT_EQ(get.ColumnInteger(5), key) << "a table with a key field has it as its row key";
    EXPECT_FALSE(get.Step());

    Statement date(*db, "INSERT INTO OvData (CustNo, MeDate, ME1) VALUES (?1, ?2, ?3)");
    date.Bind(1, "A").Bind(2, 46004.123456789012).Bind(3, 12.5);
    date.Step();
    Statement back(*db, "SELECT MeDate, ME1, ME2 FROM OvData");
    ASSERT_TRUE(back.Step());
    EXPECT_EQ(back.ColumnDouble(0), 46004.123456789012) << "a date keeps every digit";
    EXPECT_EQ(back.ColumnDouble(1), 12.5);
    EXPECT_EQ(back.ColumnDouble(2), 0.0);
}

TEST(ServerValues, ATextLongerThanItsFieldIsRefused) {
    std::unique_ptr<Database> db = test::FreshMainDatabase(test::Engine::kServer);
    Statement put(*db, "INSERT INTO OvCust (CustNo, Name) VALUES (?1, ?2)");
    put.Bind(1, std::string(16, '9')).Bind(2, "名");
    EXPECT_THROW(put.Step(), DatabaseError);
}

TEST(ServerTransactions, WhatIsNotCommittedIsNotKeptAndWritersTakeTurns) {
    const std::string uri = test::FreshServerUri();
    std::unique_ptr<Database> a = Database::Connect(uri);
    EnsureServerSchema(*a);
    {
        Transaction tx(*a);
        a->Execute("INSERT INTO OvCust (CustNo, Name) VALUES ('X', 'x')");
    }
    Statement count(*a, "SELECT count(*) FROM OvCust");
    ASSERT_TRUE(count.Step());
    EXPECT_EQ(count.ColumnInteger(0), 0);

    // A second writer waits while the first holds its transaction open.
    std::unique_ptr<Database> b = Database::Connect(uri);
    auto first = std::make_unique<Transaction>(*a);
    a->Execute("INSERT INTO OvCust (CustNo, Name) VALUES ('Y', 'y')");
    std::atomic<bool> secondDone{false};
    std::thread second([&] {
        Transaction tx(*b);
        b->Execute("INSERT INTO OvCust (CustNo, Name) VALUES ('Z', 'z')");
        tx.Commit();
        secondDone = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(secondDone);
    first->Commit();
    second.join();
    EXPECT_TRUE(secondDone);
    Statement again(*a, "SELECT count(*) FROM OvCust");
    ASSERT_TRUE(again.Step());
    EXPECT_EQ(again.ColumnInteger(0), 2);
}

// The file a practice moves: two subjects, their measurements and a programme with a
// picture and its conditions; keys with gaps, as deleting leaves them.
std::unique_ptr<Database> PracticeFile(const std::filesystem::path& path) {
    std::unique_ptr<Database> db = Database::Create(path);
    CreateSchema(*db, FileLayout::kMain);
    db->Execute("INSERT INTO OvCust (rowid, CustNo, Name, Sex, DBirth) VALUES (3, 'A1', '张三', 1, 20000)");
    db->Execute("INSERT INTO OvCust (rowid, CustNo, Name, Height) VALUES (7, 'B2', '李四', '1,70')");
    db->Execute("INSERT INTO OvData (MKEY, CustNo, MeDate, ME1, ME24) VALUES (5, 'A1', 46000.5, 10, 24)");
    db->Execute("INSERT INTO OvData (MKEY, CustNo, MeDate, ME1) VALUES (9, 'B2', 46001, 11)");
    db->Execute("INSERT INTO OvPro (MKEY, ProNo, ProName, ProPict) VALUES (4, 'U1', '方案', x'0001ff')");
    db->Execute("INSERT INTO OvPrDt (ProNo, ProSubN, ProEng) VALUES ('U1', '条件', 1.5)");
    return db;
}

TEST(ServerMigration, EveryRowMovesWithItsKeysAndTheCountsArePrinted) {
    test::TempFolder folder;
    std::unique_ptr<Database> file = PracticeFile(folder / kMainFile);
    std::unique_ptr<Database> server = ConnectMainServer(test::FreshServerUri());
    const std::vector<TableCount> counts = CopyMainDatabaseToServer(*file, *server);
    ASSERT_EQ(counts.size(), 5u);
    EXPECT_EQ(counts[0].table, "OvCust");
    EXPECT_EQ(counts[0].rows, 2);
    EXPECT_EQ(counts[1].rows, 2);
    EXPECT_EQ(counts[2].rows, 1);
    EXPECT_EQ(counts[3].rows, 1);
    EXPECT_EQ(counts[4].rows, 0);

    Statement subjects(*server, "SELECT rowid, CustNo, Name, Height FROM OvCust ORDER BY rowid");
    ASSERT_TRUE(subjects.Step());
    EXPECT_EQ(subjects.ColumnInteger(0), 3);
    EXPECT_EQ(subjects.ColumnText(2), "张三");
    ASSERT_TRUE(subjects.Step());
    EXPECT_EQ(subjects.ColumnInteger(0), 7);
    EXPECT_TRUE(subjects.ColumnIsNull(3)) << "a text in a number field that is no number";
    Statement picture(*server, "SELECT ProPict FROM OvPro WHERE MKEY = 4");
    ASSERT_TRUE(picture.Step());
    EXPECT_EQ(picture.Column(0), Value::Blob(std::string("\x00\x01\xff", 3)));

    // New rows take keys after the moved ones.
    server->Execute("INSERT INTO OvData (CustNo, MeDate) VALUES ('A1', 46002)");
    EXPECT_EQ(server->LastInsertRowId(), 10);
    server->Execute("INSERT INTO OvCust (CustNo, Name) VALUES ('C3', '王五')");
    EXPECT_EQ(server->LastInsertRowId(), 8);

    // A server that holds rows is refused, and nothing is added to it.
    EXPECT_THROW(CopyMainDatabaseToServer(*file, *server), DatabaseError);
    EXPECT_EQ(CountMainRows(*server)[1].rows, 3);
}

TEST(ServerMigration, AFailureKeepsNothingOnTheServer) {
    test::TempFolder folder;
    std::unique_ptr<Database> file = PracticeFile(folder / kMainFile);
    std::unique_ptr<Database> server = ConnectMainServer(test::FreshServerUri());
    test::RefuseOn(*server, "INSERT", "OvPrDt");
    EXPECT_THROW(CopyMainDatabaseToServer(*file, *server), DatabaseError);
    for (const TableCount& c : CountMainRows(*server)) EXPECT_EQ(c.rows, 0) << c.table;
}

// The programme lists are ordered by the engine: on the server by the GB18030 bytes, which
// for every character GBK has give the database file's GBK order.
TEST(ServerOrder, ProgrammesOrderAsInTheDatabaseFile) {
    const char* numbers[] = {"张", "李四", "abc", "ABC", "a_b", "12", "１２", "王五", "", "丂",
                             "李", "Zed", "方案一", "方案二", "经络", "阿", "z"};
    std::unique_ptr<Database> file = test::FreshMainDatabase(test::Engine::kFile);
    std::unique_ptr<Database> server = test::FreshMainDatabase(test::Engine::kServer);
    for (Database* db : {file.get(), server.get()}) {
        for (const char* number : numbers) {
            Statement s(*db, "INSERT INTO OvPro (ProNo, ProName) VALUES (?1, ?1)");
            s.Bind(1, number).Step();
        }
    }
    auto order = [](Database& db) {
        std::vector<std::string> out;
        Statement s(db, "SELECT ProNo FROM OvPro ORDER BY ProNo COLLATE GBK, rowid");
        while (s.Step()) out.push_back(s.ColumnText(0));
        return out;
    };
    EXPECT_EQ(order(*server), order(*file));
}

TEST(ServerStartup, TheMainDatabaseIsTheServersAndTheRestStaysLocal) {
    test::TempFolder folder;
    test::PutShippedFiles(folder.Path());
    const std::string uri = test::FreshServerUri();
    std::ofstream(folder / kDatabaseConfFile) << uri << "\n";
    test::RecordingMessages messages;
    test::RecordingView view;
    DatabaseStartup startup(folder.Path(), messages, view, [] { return 46000.0; });
    DatabaseConnections connections;
    bool ready = true;
    startup.Run(ready, connections);
    EXPECT_TRUE(ready);
    EXPECT_TRUE(messages.shown.empty());
    ASSERT_TRUE(connections.main);
    EXPECT_TRUE(connections.main->IsServer());
    EXPECT_FALSE(connections.knowledge->IsServer());
    EXPECT_FALSE(std::filesystem::exists(folder / kMainFile)) << "no local main database is made";
    EXPECT_EQ(DatabaseInUseText(startup.Choice()).rfind("数据库：服务器 postgresql://olva@", 0), 0u);
}

TEST(ServerStartup, AServerThatCannotBeReachedEndsTheStartAndNothingIsWrittenLocally) {
    test::TempFolder folder;
    test::PutShippedFiles(folder.Path());
    test::RecordingMessages messages;
    test::RecordingView view;
    DatabaseStartup startup(folder.Path(), messages, view, [] { return 46000.0; });
    startup.SetDatabaseOption("postgresql://olva@/praxis?host=/nonexistent-folder&port=1");
    DatabaseConnections connections;
    bool ready = true;
    startup.Run(ready, connections);
    EXPECT_FALSE(ready);
    EXPECT_FALSE(connections.main);
    ASSERT_EQ(messages.shown.size(), 1u);
    const std::string& text = messages.shown[0].second;
    EXPECT_EQ(text.rfind("无法使用数据库服务器 postgresql://olva@/praxis", 0), 0u) << text;
    EXPECT_NE(text.find("nonexistent-folder"), std::string::npos) << text;
    EXPECT_NE(text.find("不会改用本机的数据库"), std::string::npos) << text;
    EXPECT_FALSE(std::filesystem::exists(folder / kMainFile));
}

}  // namespace
}  // namespace olva::store
