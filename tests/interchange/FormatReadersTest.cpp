// Reading what the tools themselves write: each fixture is laid out as its tool saves it.

#include "InterchangeFixtures.h"

#include <gtest/gtest.h>

namespace talvinor::test {
namespace {

using Lines = std::vector<std::string>;

TEST(FormatReaders, TellEachFormatFromItsContent) {
    struct Case {
        std::string file;
        ListFormat format;
    };
    const Case cases[] = {
        {"gqrx-bookmarks.csv", ListFormat::Gqrx}, {"chirp-full.csv", ListFormat::Chirp},
        {"chirp-minimal.csv", ListFormat::Chirp}, {"sdrpp-export.json", ListFormat::Sdrpp},
        {"sdrpp-config.json", ListFormat::Sdrpp}, {"spreadsheet.csv", ListFormat::Csv},
    };
    // Detection looks at the content alone: the file's name is never passed, so a .csv may turn
    // out to be gqrx, CHIRP or plain.
    for (const Case& c : cases) EXPECT_EQ(DetectFormat(Fixture(c.file)), c.format) << c.file;
    // gqrx without its headers: a file that starts with the blank line, or a tag line.
    EXPECT_EQ(DetectFormat("\n146520000;Calling;Narrow FM;12500;\n"), ListFormat::Gqrx);
    EXPECT_EQ(DetectFormat("Marine; #00aaff\n\n"), ListFormat::Gqrx);
    EXPECT_EQ(DetectFormat("# comment\nLocation,Frequency\n"), ListFormat::Chirp);
    // The last text is a proper gqrx bookmark, but without a blank or tag line before it nothing
    // marks it as gqrx. Nor is a row of plain CSV recognized without its header. DetectFormat then
    // returns nothing rather than a guess.
    for (const char* text : {"hello\n", "146.52,NOAA\n", "146520000;Calling;Narrow FM;12500;\n"})
        EXPECT_FALSE(DetectFormat(text)) << text;
}

TEST(FormatReaders, GqrxPaddedColumnsTagsAndHeaders) {
    ImportOutcome outcome = ImportText(Fixture("gqrx-bookmarks.csv"));
    // Names come back without their column padding, and the hertz of the file as MHz.
    EXPECT_EQ(Shown(outcome.added), (Lines{"118.1 Tower, north", "156.8 Ch 16", "162.55 NOAA Weather Radio 1",
                                          "446.00626 PMR 1", "1296.2 23 cm beacon"}));
    // The headers and tag lines are skipped silently; only refused bookmarks would give a notice.
    EXPECT_TRUE(outcome.notices.empty());
}

TEST(FormatReaders, GqrxLinesItWouldNotKeep) {
    // The third line holds only a blank, a tab and a CR, and still ends the tags: the bookmark
    // above it is refused for its place, those below for their content. The blank line further
    // down is skipped.
    const std::string text = "Marine; #00aaff\n"
                             "145500000;Not yet a bookmark;Narrow FM;12500;\n"
                             " \t\r\n"
                             "# Frequency ; Name\n"
                             "145500000.0;Decimal point;Narrow FM;12500;\n"
                             "146520000;Semi;colon;Narrow FM;12500;\n"
                             "1500000000;Too high;AM;10000;\n"
                             "0;Nothing;AM;10000;\n"
                             "abc;Word;AM;10000;\n"
                             "\n"
                             "  146520000 ;  Calling  ;Narrow FM;12500;\r\n";
    ImportOutcome outcome = ImportText(text, {ListFormat::Gqrx, {}});
    EXPECT_EQ(Shown(outcome.added), (Lines{"146.52 Calling"}));
    // A good line has five fields because its last ';' opens an empty tags field. The ';' in
    // "Semi;colon" adds a sixth, and the line is refused rather than a name guessed from the
    // pieces. Tag and comment lines give no notice, but they count in the line numbers.
    EXPECT_EQ(Notices(outcome),
              (Lines{"line 2: \"145500000\": refused, a bookmark above the blank line that ends the tags (gqrx drops it)",
                     "line 5: \"145500000.0\": refused, a decimal point in whole hertz (gqrx reads it as 0 Hz)",
                     "line 6: \"146520000\": refused, 6 fields where gqrx takes 5 (a ';' in the name?)",
                     "line 7: \"1500000000\": refused, above 1300 MHz", "line 8: \"0\": refused, 0 Hz",
                     "line 9: \"abc\": refused, not a number"}));
}

TEST(FormatReaders, ChirpFullHeaderNameOrComment) {
    ImportOutcome outcome = ImportText(Fixture("chirp-full.csv"));
    // The comment wins where it is the name made longer; elsewhere the name stands.
    EXPECT_EQ(Shown(outcome.added),
              (Lines{"162.55 NOAA1 Weather Radio", "146.94 Rpt, W", "446.00626 Quote", "118.1 Air"}));
    // The row is left out with a notice, and the rows around it are still added.
    EXPECT_EQ(Notices(outcome), (Lines{"line 6: refused, no frequency (CHIRP skips the row)"}));
}

TEST(FormatReaders, ChirpMinimalHeaderAndItsNumberForms) {
    ImportOutcome outcome = ImportText(Fixture("chirp-minimal.csv"));
    // Shown puts a blank between frequency and description, so the trailing blank here means an
    // empty description.
    EXPECT_EQ(Shown(outcome.added), (Lines{"146.52 ", "1296 ", "7.1 "}));
    // Seven decimals are refused only because CHIRP would refuse them. Plain CSV accepts such a
    // text and lets it round to the nearest single.
    EXPECT_EQ(Notices(outcome),
              (Lines{"line 5: \"146.5200001\": refused, more than six decimals (CHIRP refuses it)"}));
    // The header has three cells and the first row two. In the second row, the "b" after the
    // closing quote is a fault of that record in the CSV reader; it arrives here as a refused row
    // and the file as a whole is still read.
    ImportOutcome shortRow = ImportText("Location,Name,Frequency\r\n0,x\r\n1,\"a\"b,146.52\r\n", {ListFormat::Chirp, {}});
    EXPECT_EQ(Notices(shortRow), (Lines{"line 2: refused, fewer cells than the header (CHIRP refuses the row)",
                                        "line 3: refused, text after a closing quote"}));
}

TEST(FormatReaders, SdrppExportFile) {
    ImportOutcome outcome = ImportText(Fixture("sdrpp-export.json"));
    EXPECT_EQ(Shown(outcome.added), (Lines{"127.825 Airport ATIS", "98.1 FM 98.1", "446.00626 PMR 1"}));
}

TEST(FormatReaders, SdrppWholeConfigurationTakesTheSelectedOrTheNamedList) {
    const std::string config = Fixture("sdrpp-config.json");
    // With no list named, the one that the configuration marks as selected is taken; a name in the
    // options goes before it.
    EXPECT_EQ(Shown(ImportText(config).added), (Lines{"119.1 Approach", "118.1 Tower"}));
    EXPECT_EQ(Shown(ImportText(config, {{}, "General"}).added), (Lines{"156.8 Marine 16"}));

    // Calls ReadList itself, since ImportText expects every text to read without an error.
    ReadListResult missing = ReadList(config, {{}, "Nope"});
    ASSERT_TRUE(missing.list.error);
    EXPECT_EQ(*missing.list.error, "no list named \"Nope\" (there are \"Airband\", \"General\")");
    std::string unselected = config;
    // The pattern includes the line break and the closing brace, so it finds the selected name at
    // the end of the file and not the list's own key. Nine characters are "Airband" with its
    // quotes, which leaves the line break and brace in place.
    unselected.replace(unselected.find("\"Airband\"\n}"), 9, "\"Gone\"");
    ReadListResult ambiguous = ReadList(unselected, {});
    // The selected name now matches no list. With two lists left to choose from, the reader asks
    // for a name instead of picking one.
    ASSERT_TRUE(ambiguous.list.error);
    EXPECT_NE(ambiguous.list.error->find("name one with --list"), std::string::npos) << *ambiguous.list.error;
}

TEST(FormatReaders, SdrppBookmarksItCannotTake) {
    // Each bookmark stands on its own line because the notices give the line in the JSON text. The
    // string is refused although its digits are a good frequency, while 1.4652e8 is a number and
    // reads as 146520000 Hz, or 146.52 MHz.
    const std::string text = "{\"bookmarks\": {\n"
                             "  \"Text\": {\"frequency\": \"146520000\"},\n"
                             "  \"None\": {\"mode\": 0},\n"
                             "  \"Array\": [1, 2],\n"
                             "  \"Exp\": {\"frequency\": 1.4652e8, \"bandwidth\": 12500},\n"
                             "  \"Far\": {\"frequency\": 1e30}\n"
                             "}}";
    ImportOutcome outcome = ImportText(text);
    EXPECT_EQ(Shown(outcome.added), (Lines{"146.52 Exp"}));
    // A bookmark of the wrong shape costs only itself. The notice repeats the number as the file
    // wrote it, "1e30", not a value converted and printed again.
    EXPECT_EQ(Notices(outcome), (Lines{"line 2: \"146520000\": refused, the frequency is not a number",
                                       "line 3: refused, no frequency",
                                       "line 4: refused, not a bookmark (an object) but some other value",
                                       "line 6: \"1e30\": refused, above 1300 MHz"}));
}

TEST(FormatReaders, SpreadsheetCsvWithByteOrderMarkAndCrLf) {
    ImportOutcome outcome = ImportText(Fixture("spreadsheet.csv"));
    // The line break in a quoted field is no character of the code page.
    EXPECT_EQ(Shown(outcome.added), (Lines{"162.55 NOAA Weather", "118.1 Tower, north", "0.0012 Tiny",
                                          "446.00626 Say \"hi\"", "27.185 Twolines", "1296.2 Caf\x82"}));
    EXPECT_EQ(Notices(outcome), (Lines{"line 6: description: dropped what code page 437 lacks: U+000D U+000A",
                                       "line 8: description: dropped what code page 437 lacks: \xe2\x98\x83"}));
}

// These errors stop the whole file, unlike the refusals of single rows. A named format skips
// detection, so the same kind of headerless text fails on its missing Frequency column instead of
// as a format that cannot be told.
TEST(FormatReaders, RefuseFilesThatAreNoList) {
    struct Case {
        std::string text;
        std::optional<ListFormat> format;
        const char* error;
    };
    // The NUL case gives its length, 10, because a C string would end at the first NUL; its
    // literal is split so that the "E" is not read into \x7f. The cut-off JSON has 35 characters,
    // hence the error at column 36. 1e400 is too large for a double and fails the parse, where
    // 1e30 is only a refused bookmark. A hundred '[' alone are no object; inside one, they reach
    // the depth limit.
    const Case cases[] = {
        {"", {}, "the file is empty"},
        {std::string("\x7f" "ELF\x02\x01\x01\0\0\0", 10), {}, "line 1: a NUL byte: not a text file"},
        {"Frequency\n146.52\n\xff\xfe", {}, "line 3: not UTF-8 text (save the file as UTF-8)"},
        {"just some words\n", {}, "not a list of gqrx, CHIRP, SDR++ or plain CSV that can be told; name the format with --format"},
        {"{\"bookmarks\": {\"A\": {\"frequency\": 1", {},
         "not valid JSON: parse error at line 1, column 36: syntax error while parsing object - unexpected end of input; expected '}'"},
        {"[1, 2]", {ListFormat::Sdrpp}, "not a JSON object"},
        {"{\"bookmarks\": {\"B\": {\"frequency\": 1e400}}}", {}, "not valid JSON: number overflow parsing '1e400'"},
        {"{\"other\": 1}", {}, "no \"bookmarks\" and no \"lists\": not an SDR++ list"},
        {std::string(100, '[') , {ListFormat::Sdrpp}, "not a JSON object"},
        {"{\"a\":" + std::string(100, '['), {}, "nested deeper than any SDR++ file"},
        {"Frequency,Description\n146.52,\"open\n", {}, "line 2: a quote opened on line 2 is never closed"},
        {"Location,Name\n0,x\n", {}, "the header has no Frequency column"},
        {"146.52,x\n", {ListFormat::Csv}, "the header has no Frequency column"},
    };
    for (const Case& c : cases) {
        ReadListResult read = ReadList(c.text, {c.format, {}});
        // Asserts before the dereference below, which would be undefined on an empty optional.
        ASSERT_TRUE(read.list.error) << c.text;
        EXPECT_EQ(*read.list.error, c.error) << c.text;
    }
}

} // namespace
} // namespace talvinor::test
