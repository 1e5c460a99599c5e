#pragma once
// One stored value as the engine hands it out: null, integer, real, text or byte block.

#include <cstdint>
#include <string>

namespace olva::records {

struct Value {
    enum class Type { kNull, kInteger, kReal, kText, kBlob };

    Type type = Type::kNull;
    std::int64_t integer = 0;
    double real = 0.0;
    std::string bytes;  // text (UTF-8) or the raw bytes of a byte block

    static Value Null() { return {}; }
    static Value Integer(std::int64_t v) { return {Type::kInteger, v, 0.0, {}}; }
    static Value Real(double v) { return {Type::kReal, 0, v, {}}; }
    static Value Text(std::string v) { return {Type::kText, 0, 0.0, std::move(v)}; }
    static Value Blob(std::string v) { return {Type::kBlob, 0, 0.0, std::move(v)}; }

    bool IsNull() const { return type == Type::kNull; }

    // A null reads as empty text, 0 or false; numbers read from text as the engine
    // would compare them (a text that is no number reads 0).
    std::string AsText() const;
    double AsDouble() const;
    std::int64_t AsInteger() const;
    bool AsFlag() const { return AsDouble() != 0.0; }

    friend bool operator==(const Value&, const Value&) = default;
};

}  // namespace olva::records
