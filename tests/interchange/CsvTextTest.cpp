// The CSV reader against RFC 4180's cases and the line ends that real files have.

#include "interchange/CsvText.h"

#include <gtest/gtest.h>

namespace talvinor {
namespace {

using Fields = std::vector<std::string>;

// Expects neither a table error nor a record fault, printing the text if one turns up, so the
// cases that should fail call ReadCsv directly. Returns the fields alone, which drops the line
// numbers.
std::vector<Fields> Records(std::string_view text) {
    CsvTable table = ReadCsv(text);
    EXPECT_FALSE(table.error) << text;
    std::vector<Fields> records;
    for (const CsvRecord& r : table.records) {
        EXPECT_FALSE(r.fault) << text;
        records.push_back(r.fields);
    }
    return records;
}

// Blank lines give no record, but a line with a lone comma gives two empty fields and a quoted
// empty field gives one. Line ends inside quotes come back as they were, CR LF or LF, and blanks
// around a field stay.
TEST(CsvText, ReadsTheRfcCases) {
    struct Case {
        std::string text;
        std::vector<Fields> records;
    };
    const Case cases[] = {
        {"a,b\r\nc,d\r\n", {{"a", "b"}, {"c", "d"}}},
        {"a,b\nc,d", {{"a", "b"}, {"c", "d"}}},
        {"a,b\rc,d\r", {{"a", "b"}, {"c", "d"}}},
        {"\"a,b\",c\r\n", {{"a,b", "c"}}},
        {"\"say \"\"hi\"\"\",x\n", {{"say \"hi\"", "x"}}},
        {"\"two\r\nlines\",x\r\n", {{"two\r\nlines", "x"}}},
        {"\"two\nlines\",x\n", {{"two\nlines", "x"}}},
        {"a,,\r\n", {{"a", "", ""}}},
        {",\n", {{"", ""}}},
        {"\"\"\n", {{""}}},
        {"a\r\n\r\n\nb\n", {{"a"}, {"b"}}},
        {" a , b \n", {{" a ", " b "}}},
    };
    for (const Case& c : cases) EXPECT_EQ(Records(c.text), c.records) << c.text;
}

TEST(CsvText, NumbersEachRecordByTheLineItStartsOn) {
    CsvTable table = ReadCsv("h\r\n\"a\r\nb\"\r\n\r\nc\nd\re\r\n");
    ASSERT_EQ(table.records.size(), 5u);
    const int lines[] = {1, 2, 5, 6, 7};
    for (size_t k = 0; k < 5; ++k) EXPECT_EQ(table.records[k].line, lines[k]) << k;
}

// A fault stays with its record and leaves the table's error unset, so the third record still
// reads whole.
TEST(CsvText, AQuoteOutOfPlaceFaultsItsRecordOnly) {
    CsvTable table = ReadCsv("a\"b,c\n\"x\"y,z\nok,1\n");
    ASSERT_FALSE(table.error);
    ASSERT_EQ(table.records.size(), 3u);
    EXPECT_EQ(table.records[0].fault, "a quote inside a field that is not quoted");
    EXPECT_EQ(table.records[1].fault, "text after a closing quote");
    EXPECT_FALSE(table.records[2].fault);
}

TEST(CsvText, AQuoteNeverClosedStopsTheReading) {
    // The open quote takes in the rest of the text, "2,x" included, so no later record can be
    // told. The error names the line where the quote opened, not the last one.
    CsvTable table = ReadCsv("a,b\n1,\"open\n2,x\n");
    ASSERT_TRUE(table.error);
    EXPECT_EQ(table.errorLine, 2);
    EXPECT_EQ(*table.error, "a quote opened on line 2 is never closed");
}

TEST(CsvText, QuotesAFieldOnlyWhenItMust) {
    struct Case {
        const char* field;
        bool blanks;
        const char* written;
    };
    const Case cases[] = {
        {"plain", false, "plain"},          {"a,b", false, "\"a,b\""},   {"say \"hi\"", false, "\"say \"\"hi\"\"\""},
        {"a\nb", false, "\"a\nb\""},        {" lead", false, " lead"},   {" lead", true, "\" lead\""},
    };
    for (const Case& c : cases) {
        std::string out;
        AppendCsvField(out, c.field, c.blanks);
        EXPECT_EQ(out, c.written);
        // Both forms of " lead" must read back alike, since the reader keeps blanks whether quoted
        // or not.
        EXPECT_EQ(Records(out + "\n").at(0).at(0), c.field) << "reads back";
    }
}

} // namespace
} // namespace talvinor
