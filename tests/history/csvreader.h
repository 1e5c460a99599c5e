#pragma once
// A strict reader of RFC 4180 text for the tests: the writer's output must come back field
// for field.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace olva::history::test {

using CsvRows = std::vector<std::vector<std::string>>;

// Rows of the text (a leading byte-order mark skipped); none when the text breaks the rules:
// a row not ended by CR LF, a bare quote inside an unquoted field, text after a closing
// quote.
inline std::optional<CsvRows> ReadCsv(std::string_view text) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    CsvRows rows;
    std::vector<std::string> row;
    std::string field;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '"') {
            ++i;
            while (true) {
                if (i >= text.size()) return std::nullopt;
                if (text[i] == '"') {
                    if (i + 1 < text.size() && text[i + 1] == '"') {
                        field += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += text[i++];
            }
        } else {
            while (i < text.size() && text[i] != ',' && text[i] != '\r') {
                if (text[i] == '"' || text[i] == '\n') return std::nullopt;
                field += text[i++];
            }
        }
        if (i >= text.size()) return std::nullopt;
        if (text[i] == ',') {
            row.push_back(std::move(field));
            field.clear();
            ++i;
            continue;
        }
        if (text.substr(i, 2) != "\r\n") return std::nullopt;
        row.push_back(std::move(field));
        field.clear();
        rows.push_back(std::move(row));
        row.clear();
        i += 2;
    }
    return rows;
}

}  // namespace olva::history::test
