#pragma once
// One stored value as the engine hands it out: null, integer, real, text or byte block.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace olva::store {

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

    // A null reads as empty text, 0 or false; a text reads as a number only when it is one
    // (NumberOfText); any other text and a byte block read 0.
    std::string AsText() const;
    double AsDouble() const;
    std::int64_t AsInteger() const;
    bool AsFlag() const { return AsDouble() != 0.0; }

    friend bool operator==(const Value&, const Value&) = default;
};

// The one rule by which every reader takes a number from a stored value: a text is a number
// only when the whole of it, blanks at either end aside, is one finite decimal number
// ("12.5", "-3", "1e2"); "abc", "12,5", "0x1A", "inf" and a blank text are none. A value
// field holding no number reads as 0, no value, wherever it is read.
std::optional<double> NumberOfText(std::string_view text);

}  // namespace olva::store
