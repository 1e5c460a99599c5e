#include "programmes/programmestore.h"

#include "records/subjectrecord.h"

#include <algorithm>
#include <map>

namespace olva::programmes {
namespace {

using store::Database;
using store::Statement;

bool HasColumn(const std::vector<std::string>& columns, std::string_view name) {
    return std::any_of(columns.begin(), columns.end(),
                       [name](const std::string& c) { return c == name; });
}

}  // namespace

std::vector<TherapyProgramme> LoadProgrammes(Database& db) {
    const std::vector<std::string> columns = db.Columns("OvPro");
    const bool advice = HasColumn(columns, "ProMed1");
    std::string sql =
        "SELECT MKEY, ProNo, ProName, ProData, ProScal, ProFN, ProGrp, ProScrp1, ProScrp2, "
        "ProScrp3, ProScrp4, ProPrg1, ProPrg2, ProPrg3, ProPrg4, ProParm1, ProParm2, ProParm3, "
        "ProParm4";
    if (advice) {
        sql += ", ProMed1, ProMed2, ProMed3, ProHel1, ProHel2, ProHel3, ProHel4, ProHel5";
    }
    // The order of the index OvProB; rows of equal numbers keep their stored order.
    sql += " FROM OvPro ORDER BY ProNo COLLATE GBK, rowid";
    std::vector<TherapyProgramme> programmes;
    {
        Statement s(db, sql);
        while (s.Step()) {
            TherapyProgramme p;
            p.MKEY = s.ColumnInteger(0);
            p.ProNo = s.ColumnText(1);
            p.ProName = s.ColumnText(2);
            p.ProData = s.ColumnText(3);
            p.ProScal = s.Column(4).AsFlag();
            p.ProFN = s.ColumnText(5);
            p.ProGrp = s.ColumnText(6);
            for (int k = 0; k < 4; ++k) {
                p.ProScrp[k] = s.ColumnText(7 + k);
                p.ProPrg[k] = s.ColumnText(11 + k);
                p.ProParm[k] = s.ColumnText(15 + k);
            }
            if (advice) {
                for (int k = 0; k < 3; ++k) p.ProMed[k] = s.ColumnText(19 + k);
                for (int k = 0; k < 5; ++k) p.ProHel[k] = s.ColumnText(22 + k);
            }
            programmes.push_back(std::move(p));
        }
    }
    std::map<std::string, std::vector<ProgrammeCondition>> conditions;
    {
        Statement s(db,
                    "SELECT MKEY, ProNo, ProSubN, ProNote, ProCond, ProAnd, ProEng, ProAGL, "
                    "ProAGH, ProFlg FROM OvPrDt ORDER BY ProNo COLLATE GBK, rowid");
        while (s.Step()) {
            ProgrammeCondition c;
            c.MKEY = s.ColumnInteger(0);
            c.ProNo = s.ColumnText(1);
            c.ProSubN = s.ColumnText(2);
            c.ProNote = s.ColumnText(3);
            c.ProCond = s.ColumnText(4);
            c.ProAnd = s.ColumnText(5);
            c.ProEng = s.ColumnDouble(6);
            c.ProAGL = static_cast<int>(s.ColumnInteger(7));
            c.ProAGH = static_cast<int>(s.ColumnInteger(8));
            c.ProFlg = s.Column(9).AsFlag();
            conditions[c.ProNo].push_back(std::move(c));
        }
    }
    for (TherapyProgramme& p : programmes) {
        auto found = conditions.find(p.ProNo);
        if (found != conditions.end()) p.conditions = found->second;
    }
    return programmes;
}

std::string ReadProgrammePicture(Database& db, std::int64_t mkey) {
    Statement s(db, "SELECT ProPict FROM OvPro WHERE MKEY = ?1");
    s.Bind(1, mkey);
    if (!s.Step()) return {};
    return s.Column(0).bytes;
}

const TherapyProgramme* FindProgrammeByName(const std::vector<TherapyProgramme>& programmes,
                                            std::string_view name) {
    for (const TherapyProgramme& p : programmes) {
        if (p.ProName == name) return &p;
    }
    return nullptr;
}

const TherapyProgramme* FindProgrammeByKey(const std::vector<TherapyProgramme>& programmes,
                                           std::int64_t mkey) {
    for (const TherapyProgramme& p : programmes) {
        if (p.MKEY == mkey) return &p;
    }
    return nullptr;
}

bool CustomKeyEnabled(const TherapyProgramme& programme, int k) {
    return k >= 1 && k <= 4 && static_cast<int>(programme.ProFN.size()) >= k &&
           programme.ProFN[k - 1] == '1';
}

std::optional<CustomKeyLaunch> CustomKeyProgram(const TherapyProgramme& programme, int k) {
    if (!CustomKeyEnabled(programme, k)) return std::nullopt;
    return CustomKeyLaunch{records::TrimBlanks(programme.ProPrg[k - 1]),
                           records::TrimBlanks(programme.ProParm[k - 1])};
}

}  // namespace olva::programmes
