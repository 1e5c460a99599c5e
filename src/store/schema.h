#pragma once
// The one definition of every database file, table, field, type and size the program
// knows. It builds the shipped files and checks the files found in the data folder.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace olva::store {

class Database;

// File names in the data folder.
inline constexpr char kMainFile[] = "olva6.mdb";
inline constexpr char kKnowledgeFile[] = "olvaCn.mdb";
inline constexpr char kMakerFile[] = "olvaMCn.mdb";
inline constexpr char kTemplateFile[] = "OvSpa_60.mdb";
inline constexpr char kFreshMainFile[] = "olva_60.mdb";
inline constexpr char kEarlierMainFile[] = "olva4.mdb";
inline constexpr char kOldFile[] = "olva.mdb";
inline constexpr char kTransferFile[] = "OvTran.mdb";

// "olva_" + yyyymmdd + "_BAK.mdb"
std::string BackupFileName(int year, int month, int day);

enum class FieldType {
    kText,           // text(size)
    kLongText,       // no fixed limit
    kFlag,           // 0 or 1
    kDateTime,       // days since 30 December 1899, the fraction the time of day
    kDouble,
    kInteger,        // 32-bit
    kAutoIncrement,  // assigned by the engine when the row is first posted
    kBlob,           // byte block (a picture)
};

struct FieldDef {
    std::string name;
    FieldType type = FieldType::kText;
    int size = 0;  // characters, for kText only
    // A field that newer files have and older ones may lack: reading copes without it.
    bool optional = false;
};

struct IndexDef {
    std::string name;
    // Each term as SQL: a quoted field name or an expression over the table's fields.
    std::vector<std::string> terms;
};

struct TableDef {
    std::string name;
    std::vector<FieldDef> fields;
    std::vector<IndexDef> indexes;

    const FieldDef* FindField(std::string_view field) const;  // ignoring ASCII case
};

enum class FileLayout {
    kMain,       // main database, template, fresh main database, transfer database
    kKnowledge,  // knowledge base
    kMaker,      // the maker's programmes
};

const std::vector<TableDef>& Tables(FileLayout layout);
const TableDef* FindTable(FileLayout layout, std::string_view table);
// The definition of a field of a table in any layout (sizes agree where tables share a
// name); nullptr when no layout has it.
const FieldDef* FindFieldDef(std::string_view table, std::string_view field);

std::string CreateTableSql(const TableDef& table);
// The same table on a database server, with a row key column of the server's.
std::string CreateServerTableSql(const TableDef& table);

// The version of the main database's tables on a server, kept in a table of its own there.
inline constexpr int kServerSchemaVersion = 1;
inline constexpr char kServerSchemaTable[] = "olva_schema";
// Creates the main database's tables, keys and indexes on a server that lacks them, and
// records the version, in one transaction; refuses a database a newer program made.
// Returns how many tables it created.
int EnsureServerSchema(Database& db);
// Creates every table and index of the layout in an empty database, in one transaction.
void CreateSchema(Database& db, FileLayout layout);
// What a file found on disk lacks: one line per missing table or field; empty when the
// file has everything the layout names.
std::vector<std::string> CheckSchema(Database& db, FileLayout layout);
// Adds the look-up indexes the program relies on for speed when a file lacks them, in one
// transaction; nothing is done to a file that has them all.
void EnsureLookupIndexes(Database& db, FileLayout layout);

// A subject number with blanks (spaces, tabs) trimmed at both ends, as SQL over `column`.
// Measurements belong to their subject by this expression, and the schema indexes it in
// OvData and OvCust: a statement that compares it spelt exactly this way finds its rows
// through the index instead of reading the whole table.
std::string TrimmedNumberExpression(std::string_view column);

// Characters of a UTF-8 text (what a size limit counts).
std::size_t CharacterCount(std::string_view utf8);
// The refusal text for a value longer than its field, or nothing when it fits.
std::optional<std::string> CheckFieldSize(const FieldDef& field, std::string_view utf8);

}  // namespace olva::store
