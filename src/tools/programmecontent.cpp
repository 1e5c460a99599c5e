/*
 * Compiles the maker's programmes from YAML into the maker database. ReadProgrammeFile reads one
 * programme's fields, condition rows, picture meridians and optional example, putting the file
 * name before any error. ReadProgrammeFolder reads every .yaml file in name order.
 * WriteMakerDatabase checks that programme numbers are unique before it writes anything. It then
 * writes, in one transaction, each programme with a drawn picture and its condition rows into a
 * ".part" file that is renamed over the target.
 */
#include "tools/programmecontent.h"

#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <set>

#include "charts/bitmap.h"
#include "tools/programmepicture.h"
#include "store/database.h"
#include "store/fileops.h"
#include "store/schema.h"

namespace olva::tools {
namespace fs = std::filesystem;

namespace {

std::string Where(const fs::path& file) { return file.filename().string(); }

// A missing or null key reads as an empty text, a number or flag comes as its written text, and a
// list or mapping is refused.
std::string Text(const YAML::Node& node, const char* key) {
    const YAML::Node value = node[key];
    if (!value || value.IsNull()) return {};
    if (!value.IsScalar()) throw ContentError(std::string(key) + " is not a text");
    return value.as<std::string>();
}

ProgrammeCondition ReadCondition(const YAML::Node& node) {
    ProgrammeCondition c;
    c.ProSubN = Text(node, "ProSubN");
    c.ProNote = Text(node, "ProNote");
    c.ProCond = Text(node, "ProCond");
    c.ProAnd = Text(node, "ProAnd");
    // Absent number keys keep the defaults of ProgrammeCondition; a value of the wrong kind throws
    // a YAML exception, which ReadProgrammeFile prefixes with the file name.
    if (node["ProEng"]) c.ProEng = node["ProEng"].as<double>();
    if (node["ProAGL"]) c.ProAGL = node["ProAGL"].as<int>();
    if (node["ProAGH"]) c.ProAGH = node["ProAGH"].as<int>();
    if (node["ProFlg"]) c.ProFlg = node["ProFlg"].as<bool>();
    return c;
}

}  // namespace

ProgrammeContent ReadProgrammeFile(const fs::path& file) {
    ProgrammeContent content;
    content.file = file;
    try {
        const YAML::Node root = YAML::LoadFile(file.string());
        if (!root.IsMap()) throw ContentError("not a programme");
        TherapyProgramme& p = content.programme;
        p.ProNo = Text(root, "ProNo");
        p.ProName = Text(root, "ProName");
        p.ProData = Text(root, "ProData");
        // ProMed1 ... ProMed3 and ProHel1 ... ProHel5 go to indices 0 ... 2 and 0 ... 4.
        for (int k = 0; k < 3; ++k) p.ProMed[k] = Text(root, ("ProMed" + std::to_string(k + 1)).c_str());
        for (int k = 0; k < 5; ++k) p.ProHel[k] = Text(root, ("ProHel" + std::to_string(k + 1)).c_str());
        if (p.ProNo.empty()) throw ContentError("ProNo is missing");
        if (const YAML::Node conditions = root["Conditions"]) {
            if (!conditions.IsSequence()) throw ContentError("Conditions is not a list");
            for (const YAML::Node& c : conditions) {
                p.conditions.push_back(ReadCondition(c));
                // Condition rows take ProNo from their programme, never from their own entries.
                p.conditions.back().ProNo = p.ProNo;
            }
        }
        if (const YAML::Node picture = root["Picture"]) {
            if (const YAML::Node meridians = picture["Meridians"]) {
                for (const YAML::Node& m : meridians) {
                    content.pictureMeridians.push_back(m.as<std::string>());
                }
            }
        }
        if (const YAML::Node example = root["Example"]) {
            ProgrammeExample e;
            const std::string sex = Text(example, "Sex");
            if (!sex.empty() && sex != "male" && sex != "female") {
                throw ContentError("Example Sex must be male or female");
            }
            // A blank or absent Sex counts as male; only "female" gives female.
            e.male = sex != "female";
            // Without Age the example keeps age 0, meaning no birth date.
            if (const YAML::Node age = example["Age"]) {
                e.age = age.as<int>();
                if (e.age < 1 || e.age > 120) throw ContentError("Example Age must be 1 ... 120");
            }
            const YAML::Node values = example["Values"];
            // The list must match the example's value array in length exactly, one number per
            // point.
            if (!values || !values.IsSequence() || values.size() != e.values.size()) {
                throw ContentError("Example Values must be 24 numbers");
            }
            for (std::size_t i = 0; i < e.values.size(); ++i) e.values[i] = values[i].as<double>();
            content.example = e;
        }
    } catch (const ContentError& e) {
        // Both kinds of error leave with the file's name, not its path, in front, as in "p01.yaml:
        // ProNo is missing".
        throw ContentError(Where(file) + ": " + e.what());
    } catch (const YAML::Exception& e) {
        throw ContentError(Where(file) + ": " + e.what());
    }
    return content;
}

std::vector<ProgrammeContent> ReadProgrammeFolder(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code ec;
    // A missing folder, or one whose state cannot be read, gives an empty list rather than an
    // error.
    if (!fs::is_directory(folder, ec)) return {};
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        if (entry.is_regular_file() && entry.path().extension() == ".yaml") {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    std::vector<ProgrammeContent> programmes;
    for (const fs::path& f : files) programmes.push_back(ReadProgrammeFile(f));
    return programmes;
}

void WriteMakerDatabase(const fs::path& path, const std::vector<ProgrammeContent>& programmes) {
    // Runs before anything is written, so a repeated number leaves the target untouched; the error
    // names the later file in list order.
    std::set<std::string> numbers;
    for (const ProgrammeContent& c : programmes) {
        if (!numbers.insert(c.programme.ProNo).second) {
            throw ContentError(Where(c.file) + ": ProNo " + c.programme.ProNo + " is used twice");
        }
    }
    fs::path temp = path;
    temp += ".part";
    store::DeleteFileForce(temp);
    {
        std::unique_ptr<store::Database> db = store::Database::Create(temp, store::Database::kReadableByAll);
        store::CreateSchema(*db, store::FileLayout::kMaker);
        store::Transaction transaction(*db);
        // ProScal and ProFN are written as the fixed values 0 and '0000'; ?5 ... ?7 take ProMed1
        // ... 3 and ?8 ... ?12 take ProHel1 ... 5.
        store::Statement programme(
            *db,
            "INSERT INTO OvPro (ProNo, ProName, ProData, ProPict, ProScal, ProFN, ProMed1, ProMed2, "
            "ProMed3, ProHel1, ProHel2, ProHel3, ProHel4, ProHel5) "
            "VALUES (?1, ?2, ?3, ?4, 0, '0000', ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12)");
        store::Statement condition(
            *db,
            "INSERT INTO OvPrDt (ProNo, ProSubN, ProNote, ProAnd, ProCond, ProAGL, ProAGH, ProEng, "
            "ProFlg) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)");
        for (const ProgrammeContent& c : programmes) {
            const TherapyProgramme& p = c.programme;
            // The picture shows the programme's listed meridians and is stored encoded as a byte
            // block.
            const std::vector<std::uint8_t> picture =
                EncodeBitmap(DrawProgrammePicture(c.pictureMeridians));
            try {
                programme.Bind(1, p.ProNo).Bind(2, p.ProName).Bind(3, p.ProData);
                programme.Bind(4, store::Value::Blob(std::string(picture.begin(), picture.end())));
                for (int k = 0; k < 3; ++k) programme.Bind(5 + k, p.ProMed[k]);
                for (int k = 0; k < 5; ++k) programme.Bind(8 + k, p.ProHel[k]);
                programme.Run();
                for (const ProgrammeCondition& r : p.conditions) {
                    condition.Bind(1, p.ProNo).Bind(2, r.ProSubN).Bind(3, r.ProNote);
                    condition.Bind(4, r.ProAnd).Bind(5, r.ProCond).Bind(6, r.ProAGL);
                    // The flag is stored as 1 or 0.
                    condition.Bind(7, r.ProAGH).Bind(8, r.ProEng).Bind(9, r.ProFlg ? 1 : 0);
                    condition.Run();
                }
            } catch (const store::DatabaseError& e) {
                // A database failure on one programme is rethrown with that programme's file name,
                // leaving before Commit.
                throw ContentError(Where(c.file) + ": " + e.what());
            }
        }
        transaction.Commit();
    }
    // The rename comes only after the block, so the target never holds a half-written file; if it
    // fails, the side file is removed.
    if (!store::RenameReplacing(temp, path)) {
        store::DeleteFileForce(temp);
        throw store::DatabaseError("cannot write " + path.string());
    }
}

}  // namespace olva::tools
