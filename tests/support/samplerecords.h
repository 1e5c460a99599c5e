#pragma once
// Generated subjects and measurements for the benchmarks that copy many rows: names,
// addresses and notes in Chinese, random values and dates from a fixed seed, so that every
// run copies the same rows.

#include <cstdint>
#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "store/database.h"

namespace olva::test {

struct SampleRecords {
    int subjects = 0;
    int measurementsPerSubject = 0;
    // Numbers out of order ("C%07d" of a scrambled index), so that an export has to sort.
    bool scrambledNumbers = false;
    // The subjects' latest-measurement date; the field is left out when none.
    std::optional<double> latestDate;
};

// Inserts the subjects and their measurements; the caller holds the transaction.
inline void FillSampleRecords(store::Database& db, const SampleRecords& shape) {
    std::mt19937 random(12345);
    std::uniform_real_distribution<double> value(0.1, 200.0);
    std::uniform_real_distribution<double> when(36000.0, 46000.0);
    std::string subjectSql =
        "INSERT INTO OvCust (CustNo, Name, Sex, DBirth, Addr, Tel, Memo, PrtFG";
    std::string subjectParams = "?1, ?2, ?3, ?4, ?5, ?6, ?7, 0";
    if (shape.latestDate) {
        subjectSql += ", PREMEA";
        subjectParams += ", ?8";
    }
    store::Statement subject(db, subjectSql + ") VALUES (" + subjectParams + ")");
    std::string data = "INSERT INTO OvData (CustNo, MeDate, MeVota, MEMO1, AutoKey";
    std::string params = "?1, ?2, ?3, ?4, ?5";
    for (int p = 1; p <= 24; ++p) {
        data += ", ME" + std::to_string(p);
        params += ", ?" + std::to_string(5 + p);
    }
    store::Statement measurement(db, data + ", PrtFG, STD) VALUES (" + params + ", 0, ?30)");
    const char* names[] = {"张三", "李四", "王五", "赵六", "陈七", "刘八"};
    const std::string std(120, ' ');
    for (int s = 0; s < shape.subjects; ++s) {
        char no[16];
        std::snprintf(no, sizeof no, "C%07d",
                      shape.scrambledNumbers ? (s * 7919) % shape.subjects : s);
        subject.Bind(1, std::string_view(no))
            .Bind(2, std::string(names[s % 6]) + std::to_string(s))
            .Bind(3, static_cast<std::int64_t>(s % 2))
            .Bind(4, 20000.0 + s % 9000)
            .Bind(5, std::string_view("北京市海淀区某某路 12 号"))
            .Bind(6, std::string_view("010-12345678"))
            .Bind(7, std::string_view("备注"));
        if (shape.latestDate) subject.Bind(8, *shape.latestDate);
        subject.Run();
        for (int m = 0; m < shape.measurementsPerSubject; ++m) {
            measurement.Bind(1, std::string_view(no))
                .Bind(2, when(random))
                .Bind(3, static_cast<std::int64_t>(m % 2))
                .Bind(4, std::string_view("症状描述"))
                .Bind(5, std::string_view(""));
            for (int p = 1; p <= 24; ++p) measurement.Bind(5 + p, value(random));
            measurement.Bind(30, std::string_view(std)).Run();
        }
    }
}

}  // namespace olva::test
