#include "records/ovdatawriter.h"

namespace olva::records {

OvDataWriter& OvDataWriter::Text(std::string_view column, std::string_view text) {
    columns_.emplace_back(std::string(column), store::Value::Text(std::string(text)));
    return *this;
}

OvDataWriter& OvDataWriter::Number(std::string_view column, double value) {
    columns_.emplace_back(std::string(column), store::Value::Real(value));
    return *this;
}

OvDataWriter& OvDataWriter::Integer(std::string_view column, std::int64_t value) {
    columns_.emplace_back(std::string(column), store::Value::Integer(value));
    return *this;
}

OvDataWriter& OvDataWriter::PointValues(const std::array<double, kPointCount>& values) {
    for (int p = 1; p <= kPointCount; ++p) {
        Number("ME" + std::to_string(p), values[static_cast<std::size_t>(p - 1)]);
    }
    return *this;
}

std::int64_t OvDataWriter::Insert(store::Database& db) const {
    std::string names;
    std::string marks;
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        if (i) {
            names += ", ";
            marks += ", ";
        }
        names += columns_[i].first;
        marks += "?" + std::to_string(i + 1);
    }
    store::Statement s(db, "INSERT INTO OvData (" + names + ") VALUES (" + marks + ")");
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        s.Bind(static_cast<int>(i + 1), columns_[i].second);
    }
    s.Run();
    return db.LastInsertRowId();
}

void OvDataWriter::Update(store::Database& db, std::int64_t mkey) const {
    std::string sets;
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        if (i) sets += ", ";
        sets += columns_[i].first + " = ?" + std::to_string(i + 1);
    }
    const int keyIndex = static_cast<int>(columns_.size() + 1);
    store::Statement s(db, "UPDATE OvData SET " + sets + " WHERE MKEY = ?" + std::to_string(keyIndex));
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        s.Bind(static_cast<int>(i + 1), columns_[i].second);
    }
    s.Bind(keyIndex, mkey);
    s.Run();
}

}  // namespace olva::records
