/*
 * Describes every table of the three database layouts (main, knowledge base, maker's programmes)
 * as data and turns those descriptions into SQL. Each table builder returns a TableDef of fields
 * and indexes. Tables keeps one static list per layout, and FindTable, FindFieldDef and
 * CheckSchema look names up in it with ASCII case folded. ColumnSql renders a field either for the
 * file engine or, with server set, for a database server. CreateSchema, EnsureServerSchema and
 * EnsureLookupIndexes run the generated statements inside a Transaction. Additions records which
 * main-database fields later versions added, and AddedGroup gives that to the copy planner.
 */
#include "store/schema.h"

#include <cstdio>

#include "store/database.h"
#include "store/fieldplan.h"

namespace olva::store {
namespace {

using FT = FieldType;

// Only A to Z are folded; all other bytes, such as those of Chinese names in UTF-8, must match
// exactly.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// Text sets a limit in characters, which ColumnSql and CheckFieldSize enforce; Of gives size 0,
// and only text fields read the size.
FieldDef Text(const char* name, int size) { return {name, FT::kText, size}; }
FieldDef Of(const char* name, FT type) { return {name, type, 0}; }

// Texts whose size the program does not fix hold up to the engine's longest plain text.
constexpr int kDefaultTextSize = 255;

IndexDef Index(const char* name, std::vector<std::string> terms) { return {name, std::move(terms)}; }

std::string Field(const char* name) { return QuoteIdentifier(name); }

// proto is taken by value and renamed on each turn, so a count of 24 with stem "ME" appends ME1 to
// ME24, all sharing proto's type and size.
void AddNumbered(std::vector<FieldDef>& fields, const char* stem, int count, FieldDef proto) {
    for (int i = 1; i <= count; ++i) {
        proto.name = stem + std::to_string(i);
        fields.push_back(proto);
    }
}

TableDef OvCust() {
    return {"OvCust",
            {Text("CustNo", 15), Text("Name", 50), Of("Sex", FT::kFlag),
             Of("DBirth", FT::kDateTime), Text("Addr", 100), Text("Tel", 30), Text("Tel2", 30),
             Text("Tel3", 30), Text("EMail", 50), Text("BType", kDefaultTextSize),
             Of("Height", FT::kDouble), Of("Weight", FT::kDouble), Of("Memo", FT::kLongText),
             Text("CustCat", kDefaultTextSize), Text("CustFG", kDefaultTextSize),
             Of("PrtFG", FT::kFlag), Of("PREMEA", FT::kDateTime)},
            {Index("OvCustNo", {Field("CustNo")}),
             // Subject numbers are unique by the trimmed number, ASCII case folded.
             Index("OvCustTrimmedNo", {TrimmedNumberExpression("CustNo") + " COLLATE NOCASE"})}};
}

TableDef OvData() {
    std::vector<FieldDef> fields = {Text("CustNo", 15), Of("MeDate", FT::kDateTime),
                                    Of("MeVota", FT::kFlag), Of("MEMO1", FT::kLongText),
                                    Of("MEMO2", FT::kLongText),
                                    Text("AutoKey", kDefaultTextSize)};
    AddNumbered(fields, "ME", 24, Of("", FT::kDouble));
    fields.push_back(Of("PrtFG", FT::kFlag));
    fields.push_back(Text("STD", 200));
    // MKEY is last here but first in the programme tables. The order of the fields is the column
    // order CreateTableSql emits and the order CopyRuns follows.
    fields.push_back(Of("MKEY", FT::kAutoIncrement));
    return {"OvData",
            fields,
            {Index("OvDataCust", {Field("CustNo"), Field("MeDate")}),
             // A subject's measurements by the trimmed number, in date order.
             Index("OvDataTrimmedNo", {TrimmedNumberExpression("CustNo"), Field("MeDate")})}};
}

std::vector<FieldDef> ProgrammeFields() {
    std::vector<FieldDef> fields = {Of("MKEY", FT::kAutoIncrement), Text("ProNo", 12),
                                    Text("ProName", 24),         Of("ProData", FT::kLongText),
                                    Of("ProPict", FT::kBlob),      Of("ProScal", FT::kFlag),
                                    Of("PrtFG", FT::kFlag),        Text("ProFN", 50)};
    AddNumbered(fields, "ProScrp", 4, Text("", 150));
    AddNumbered(fields, "ProPrg", 4, Text("", 150));
    AddNumbered(fields, "ProParm", 4, Text("", 150));
    fields.push_back(Text("ProGrp", 60));
    return fields;
}

TableDef OvPro() { return {"OvPro", ProgrammeFields(), {Index("OvProB", {Field("ProNo")})}}; }

// The maker's file keeps the table name OvPro and appends ProMed1 to ProMed3 and ProHel1 to
// ProHel5. FindTable therefore returns a different definition for OvPro depending on the layout.
TableDef MakerOvPro() {
    std::vector<FieldDef> fields = ProgrammeFields();
    AddNumbered(fields, "ProMed", 3, Of("", FT::kLongText));
    AddNumbered(fields, "ProHel", 5, Of("", FT::kLongText));
    return {"OvPro", fields, {Index("OvProB", {Field("ProNo")})}};
}

TableDef OvPrDt() {
    return {"OvPrDt",
            {Of("MKEY", FT::kAutoIncrement), Text("ProNo", 12), Text("ProSubN", 24),
             Text("ProNote", 50), Text("ProAnd", 30), Text("ProCond", 30),
             Of("ProAGL", FT::kInteger), Of("ProAGH", FT::kInteger), Of("ProEng", FT::kDouble),
             Of("ProFlg", FT::kFlag), Of("PrtFG", FT::kFlag)},
            {Index("OvPrDtPro", {Field("ProNo")})}};
}

TableDef OvProGP() {
    return {"OvProGP",
            {Of("MKEY", FT::kAutoIncrement), Text("ProGrp", 60), Text("ProName", 60),
             Text("ProAss1", 60), Text("ProAss2", 60), Text("ProDsc", 60),
             Of("ProFG1", FT::kFlag)},
            {Index("ProGrp", {Field("ProGrp")})}};
}

TableDef Ovmtdb() {
    std::vector<FieldDef> fields = {Of("MKEY", FT::kInteger)};
    AddNumbered(fields, "DtEA", 5, Of("", FT::kLongText));
    AddNumbered(fields, "DtPot", 3, Of("", FT::kLongText));
    AddNumbered(fields, "DtMA", 3, Of("", FT::kLongText));
    AddNumbered(fields, "DtMH", 5, Of("", FT::kLongText));
    AddNumbered(fields, "DtML", 5, Of("", FT::kLongText));
    // The meridian's picture; a knowledge base written before it existed shows none.
    fields.push_back({"DtGpM", FT::kBlob, 0, true});
    return {"OVMTDB", fields, {Index("OvmtdbKey", {Field("MKEY")})}};
}

// A column in the file's engine or, with server, on a database server: the same fields with
// the server's types there; a text's size is its limit in characters on both.
std::string ColumnSql(const FieldDef& f, bool server = false) {
    std::string q = QuoteIdentifier(f.name);
    switch (f.type) {
        case FT::kText:
            // A file-engine column takes text of any length, so the CHECK enforces the limit.
            // Text("CustNo", 15) becomes the quoted name, TEXT, and a CHECK that its length() is
            // at most 15; for text values length() counts characters.
            return server ? q + " VARCHAR(" + std::to_string(f.size) + ")"
                          : q + " TEXT CHECK (length(" + q + ") <= " + std::to_string(f.size) + ")";
        case FT::kLongText:
            return q + " TEXT";
        case FT::kFlag:
            // Flags hold only 0 or 1, and an insert that leaves a flag out stores 0 rather than
            // NULL.
            return q + " INTEGER NOT NULL DEFAULT 0 CHECK (" + q + " IN (0, 1))";
        case FT::kDateTime:
        case FT::kDouble:
            // Dates are stored as floating-point numbers, like doubles.
            return q + (server ? " DOUBLE PRECISION" : " REAL");
        case FT::kInteger:
            return q + " INTEGER";
        case FT::kAutoIncrement:
            // On a server the keys come from the server, so that workstations storing at the
            // same moment never take the same one.
            return q + (server ? " BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY"
                               : " INTEGER PRIMARY KEY AUTOINCREMENT");
        case FT::kBlob:
            return q + (server ? " BYTEA" : " BLOB");
    }
    // Reached only for a type value outside the enumerators; the bare quoted name then gives a
    // column with no declared type.
    return q;
}

// The additions of later versions to the main database's tables, each with its fields in
// order: an older file may lack them.
struct Addition {
    std::string table;
    std::vector<std::string> fields;
};

const std::vector<Addition>& Additions() {
    // Built once, on the first call. The position in the vector fixes the group number (index +
    // 1), so an entry inserted anywhere but at the end renumbers every later group.
    static const std::vector<Addition> additions = [] {
        Addition programmeFiles{"OvPro", {"ProFN"}};
        for (const char* stem : {"ProScrp", "ProPrg", "ProParm"}) {
            for (int i = 1; i <= 4; ++i) programmeFiles.fields.push_back(stem + std::to_string(i));
        }
        // The groups are 1 for OvCust's PREMEA, 2 for OvData's STD, 3 for OvPro's ProFN and
        // ProScrp1 to ProParm4 (13 fields), and 4 for OvPrDt's ProAGL and ProAGH.
        return std::vector<Addition>{{"OvCust", {"PREMEA"}},
                                     {"OvData", {"STD"}},
                                     programmeFiles,
                                     {"OvPrDt", {"ProAGL", "ProAGH"}}};
    }();
    return additions;
}

}  // namespace

std::string BackupFileName(int year, int month, int day) {
    char buf[32];
    // The year is zero-padded to four digits and the month and day to two; snprintf truncates to
    // the 32-byte buffer.
    std::snprintf(buf, sizeof buf, "olva_%04d%02d%02d_BAK.mdb", year, month, day);
    return buf;
}

// Returns a pointer into fields; for the definitions from Tables, which are static, it stays valid
// for the whole run.
const FieldDef* TableDef::FindField(std::string_view field) const {
    for (const auto& f : fields) {
        if (EqualsIgnoringCase(f.name, field)) return &f;
    }
    return nullptr;
}

// The three lists are built on the first call and kept. Any layout other than kKnowledge or
// kMaker, kMain included, gets the main list.
const std::vector<TableDef>& Tables(FileLayout layout) {
    static const std::vector<TableDef> main = {OvCust(), OvData(), OvPro(), OvPrDt(),
                                               OvProGP()};
    static const std::vector<TableDef> knowledge = {Ovmtdb()};
    static const std::vector<TableDef> maker = {MakerOvPro(), OvPrDt()};
    switch (layout) {
        case FileLayout::kKnowledge:
            return knowledge;
        case FileLayout::kMaker:
            return maker;
        default:
            return main;
    }
}

const TableDef* FindTable(FileLayout layout, std::string_view table) {
    for (const auto& t : Tables(layout)) {
        if (EqualsIgnoringCase(t.name, table)) return &t;
    }
    return nullptr;
}

const FieldDef* FindFieldDef(std::string_view table, std::string_view field) {
    // The main layout is searched first, so for OvPro and OvPrDt the main definition answers. A
    // field the main table lacks, such as ProMed1, is still looked for in the maker's layout and
    // then the knowledge layout.
    for (FileLayout layout : {FileLayout::kMain, FileLayout::kMaker, FileLayout::kKnowledge}) {
        if (const TableDef* t = FindTable(layout, table)) {
            if (const FieldDef* f = t->FindField(field)) return f;
        }
    }
    return nullptr;
}

std::string CreateServerTableSql(const TableDef& table) {
    // Every table on a server has the row key a database file gives each row: the
    // autoincrement field itself where the table has one, else a key of its own.
    std::string key;
    for (const auto& f : table.fields) {
        if (f.type == FT::kAutoIncrement) key = QuoteIdentifier(f.name);
    }
    std::string sql = "CREATE TABLE " + QuoteIdentifier(table.name) + " (";
    for (const auto& f : table.fields) sql += ColumnSql(f, true) + ", ";
    sql += key.empty() ? "rowid BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY"
                       : "rowid BIGINT GENERATED ALWAYS AS (" + key + ") STORED";
    return sql + ")";
}

std::string CreateTableSql(const TableDef& table) {
    // File tables declare no row key: the file engine gives each row a rowid, and an INTEGER
    // PRIMARY KEY column such as MKEY becomes that rowid.
    std::string sql = "CREATE TABLE " + QuoteIdentifier(table.name) + " (";
    for (size_t i = 0; i < table.fields.size(); ++i) {
        if (i) sql += ", ";
        sql += ColumnSql(table.fields[i]);
    }
    return sql + ")";
}

namespace {
std::string CreateIndexSql(const TableDef& table, const IndexDef& index) {
    // IF NOT EXISTS lets the same statement run on a file that already has the index.
    std::string sql = "CREATE INDEX IF NOT EXISTS " + QuoteIdentifier(index.name) + " ON " +
                      QuoteIdentifier(table.name) + " (";
    for (size_t i = 0; i < index.terms.size(); ++i) {
        if (i) sql += ", ";
        // Terms go in as raw SQL, so expression terms such as the trimmed number with COLLATE
        // NOCASE pass through; plain columns were already quoted by Field.
        sql += index.terms[i];
    }
    return sql + ")";
}
}  // namespace

void CreateSchema(Database& db, FileLayout layout) {
    // All tables and indexes are made in one transaction, so a failure leaves none of them. The
    // table statements have no IF NOT EXISTS, so the file must not yet have any of the layout's
    // tables.
    Transaction tx(db);
    for (const auto& table : Tables(layout)) {
        db.Execute(db.IsServer() ? CreateServerTableSql(table) : CreateTableSql(table));
        for (const auto& index : table.indexes) db.Execute(CreateIndexSql(table, index));
    }
    tx.Commit();
}

int EnsureServerSchema(Database& db) {
    if (!db.IsServer()) throw DatabaseError("not a database server");
    // The version is read once without a lock for the usual case, and again inside the transaction
    // below.
    auto version = [&db]() -> int {
        if (!db.HasTable(kServerSchemaTable)) return 0;
        Statement s(db, std::string("SELECT max(version) FROM ") + kServerSchemaTable);
        return s.Step() ? static_cast<int>(s.ColumnInteger(0)) : 0;
    };
    const int found = version();
    // A newer version stops here with an error before any table is touched.
    if (found > kServerSchemaVersion) {
        throw DatabaseError("服务器上的数据库由较新版本的程序建立（版本 " + std::to_string(found) +
                            "），本程序只认识版本 " + std::to_string(kServerSchemaVersion) +
                            "，请先更新本程序。");
    }
    if (found == kServerSchemaVersion) return 0;
    // The first workstation to connect creates the tables; another connecting at the same
    // moment waits for the lock and then finds them.
    Transaction tx(db);
    // The version is read again after the lock is taken. If another workstation finished the setup
    // while this one waited, nothing is created and 0 is returned.
    if (version() == kServerSchemaVersion) return 0;
    int created = 0;
    for (const auto& table : Tables(FileLayout::kMain)) {
        // Tables already present are left as they are, so a server that is partly set up gets only
        // its missing tables; the return value counts those created.
        if (db.HasTable(table.name)) continue;
        db.Execute(CreateServerTableSql(table));
        for (const auto& index : table.indexes) db.Execute(CreateIndexSql(table, index));
        ++created;
    }
    db.Execute(std::string("CREATE TABLE IF NOT EXISTS ") + kServerSchemaTable +
               " (version INTEGER NOT NULL, rowid BIGINT GENERATED BY DEFAULT AS IDENTITY)");
    // The version table is emptied before the insert, so it holds a single row with this program's
    // version.
    db.Execute(std::string("DELETE FROM ") + kServerSchemaTable);
    db.Execute(std::string("INSERT INTO ") + kServerSchemaTable + " (version) VALUES (" +
               std::to_string(kServerSchemaVersion) + ")");
    tx.Commit();
    return created;
}

std::vector<std::string> CheckSchema(Database& db, FileLayout layout) {
    std::vector<std::string> problems;
    for (const auto& table : Tables(layout)) {
        std::vector<std::string> columns = db.Columns(table.name);
        // An empty column list is reported as a missing table, and that table's fields are not
        // checked.
        if (columns.empty()) {
            problems.push_back("缺少数据表 " + table.name);
            continue;
        }
        for (const auto& field : table.fields) {
            bool found = false;
            for (const auto& c : columns) found = found || EqualsIgnoringCase(c, field.name);
            // Optional fields are never reported, whether present or not.
            if (!found && !field.optional) {
                problems.push_back("数据表 " + table.name + " 缺少字段 " + field.name);
            }
        }
    }
    return problems;
}

void EnsureLookupIndexes(Database& db, FileLayout layout) {
    std::vector<std::string> missing;
    for (const auto& table : Tables(layout)) {
        for (const auto& index : table.indexes) {
            if (!db.HasIndex(index.name)) missing.push_back(CreateIndexSql(table, index));
        }
    }
    // A file that has every index opens no transaction; otherwise all the missing indexes are
    // created in one transaction.
    if (missing.empty()) return;
    Transaction tx(db);
    for (const std::string& sql : missing) db.Execute(sql);
    tx.Commit();
}

std::string TrimmedNumberExpression(std::string_view column) {
    // Strips spaces and tabs (char(9)) from both ends of the value, so ' A1' followed by a tab
    // gives 'A1'.
    return "trim(" + std::string(column) + ", ' ' || char(9))";
}

std::size_t CharacterCount(std::string_view utf8) {
    std::size_t n = 0;
    // Counts every byte that is not a UTF-8 continuation byte (10xxxxxx), so '中a' (3 + 1 bytes)
    // counts 2.
    for (char c : utf8) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

std::optional<std::string> CheckFieldSize(const FieldDef& field, std::string_view utf8) {
    // Only kText fields have a limit; long texts, numbers, flags and blobs always pass.
    if (field.type != FieldType::kText || CharacterCount(utf8) <= std::size_t(field.size)) {
        return std::nullopt;
    }
    return "字段 " + field.name + " 最多只能有 " + std::to_string(field.size) +
           " 个字符，输入的内容有 " + std::to_string(CharacterCount(utf8)) +
           " 个字符，未储存。";
}

int AddedGroup(std::string_view table, std::string_view field) {
    const std::vector<Addition>& additions = Additions();
    for (std::size_t k = 0; k < additions.size(); ++k) {
        if (!EqualsIgnoringCase(additions[k].table, table)) continue;
        for (const std::string& f : additions[k].fields) {
            // Gives the index + 1 of the Additions entry holding the field, so OvPrDt's ProAGH
            // gives 4. A field in no entry, or a table with none, gives 0.
            if (EqualsIgnoringCase(f, field)) return static_cast<int>(k) + 1;
        }
    }
    return 0;
}

}  // namespace olva::store
