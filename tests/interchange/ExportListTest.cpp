// What the export writes: each tool's layout to the byte, the mode and bandwidth by band, and
// a notice for whatever a format cannot hold as it stands.

#include "InterchangeFixtures.h"
#include "interchange/ExportList.h"

#include <bit>
#include <gtest/gtest.h>

namespace talvinor::test {
namespace {

using Lines = std::vector<std::string>;

// Uses the program's own NoticeLine, so these tests pin the wording and the entry numbers, which
// count from 1.
std::vector<std::string> NoticesOf(const ExportedList& exported) {
    std::vector<std::string> lines;
    for (const ExportNotice& n : exported.notices) lines.push_back(NoticeLine(n));
    return lines;
}

TEST(ExportList, GqrxPadsItsColumnsAsGqrxDoes) {
    ExportedList exported =
        ExportList({Typed("162.55", "NOAA; weather"), Typed("446.00625", " PMR"), Typed("98.1", "FM \xe1")},
                   ListFormat::Gqrx, std::nullopt);
    // 446.00625 has no exact single; the shortest text of the nearest one is 446.00626, hence
    // 446006260 Hz. Byte 0xE1 goes out as the two UTF-8 bytes of a sharp s, and the name column is
    // padded by characters, not bytes, to keep the separators in line.
    EXPECT_EQ(exported.text, "# Tag name          ;  color\n"
                             "Untagged            ; #c0c0c0\n"
                             "\n"
                             "# Frequency ; Name                     ; Modulation          ;  Bandwidth; Tags\n"
                             "   162550000; NOAA, weather            ; Narrow FM           ;      12500; Untagged\n"
                             "   446006260; PMR                      ; Narrow FM           ;      12500; Untagged\n"
                             "    98100000; FM \xc3\x9f                     ; WFM (stereo)        ;     200000; Untagged\n");
    EXPECT_EQ(NoticesOf(exported), (Lines{"entry 1: ';' written as ',' (gqrx has no way to hold it)",
                                          "entry 2: leading blanks dropped (gqrx trims names)"}));
}

TEST(ExportList, ChirpRowsAreReceiveOnlyFromLocationZero) {
    ExportedList exported =
        ExportList({Typed("146.52", "Calling, 2 m"), Typed("0.0001", "")}, ListFormat::Chirp, std::nullopt);
    // Locations count from 0 while notices count entries from 1. The description goes into both
    // Name and Comment, quoted in each for its comma. Duplex "off" is what keeps a row from
    // transmitting. An empty description leaves both cells empty, and 0.0001 MHz still fits the
    // six decimals.
    EXPECT_EQ(exported.text,
              "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,RxDtcsCode,"
              "CrossMode,Mode,TStep,Skip,Power,Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE\r\n"
              "0,\"Calling, 2 m\",146.520000,off,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,NFM,5.00,,50W,"
              "\"Calling, 2 m\",,,,\r\n"
              "1,,0.000100,off,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,AM,5.00,,50W,,,,,\r\n");
}

// Names are the keys of a JSON object, where a second "NOAA" would collide with the first. The
// later entry gets its frequency in MHz appended, and a notice says so; the first keeps its name.
TEST(ExportList, SdrppNamesAreMadeUnique) {
    ExportedList exported = ExportList({Typed("162.55", "NOAA"), Typed("162.4", "NOAA"), Typed("118.1", "Tower \"N\"")},
                                       ListFormat::Sdrpp, std::nullopt);
    EXPECT_EQ(exported.text, "{\n"
                             "    \"bookmarks\": {\n"
                             "        \"NOAA\": {\n"
                             "            \"bandwidth\": 12500,\n"
                             "            \"frequency\": 162550000,\n"
                             "            \"mode\": 0\n"
                             "        },\n"
                             "        \"NOAA 162.4\": {\n"
                             "            \"bandwidth\": 12500,\n"
                             "            \"frequency\": 162400000,\n"
                             "            \"mode\": 0\n"
                             "        },\n"
                             "        \"Tower \\\"N\\\"\": {\n"
                             "            \"bandwidth\": 10000,\n"
                             "            \"frequency\": 118100000,\n"
                             "            \"mode\": 2\n"
                             "        }\n"
                             "    }\n"
                             "}\n");
    EXPECT_EQ(NoticesOf(exported), (Lines{"entry 2: named \"NOAA 162.4\", since the name is taken"}));
    // An empty list is still a whole file, with the braces of "bookmarks" closed on the same line.
    EXPECT_EQ(ExportList({}, ListFormat::Sdrpp, std::nullopt).text, "{\n    \"bookmarks\": {}\n}\n");
}

TEST(ExportList, PlainCsvForSpreadsheets) {
    ExportedList exported = ExportList({Typed("446.00625", "Say \"hi\", twice"), Typed("1300", " lead")},
                                       ListFormat::Csv, std::nullopt);
    // The literal is split after the byte order mark because a hex escape runs on as long as hex
    // digits follow: the "F" of "Frequency" would become part of \xbf.
    EXPECT_EQ(exported.text, "\xef\xbb\xbf" "Frequency,Description\r\n"
                             "446.00626,\"Say \"\"hi\"\", twice\"\r\n"
                             "1300,\" lead\"\r\n");
}

// Each pair of cases straddles a band edge. A frequency on an edge belongs to the band above it at
// 30, 87.5 and 108 MHz, but 137 MHz itself is still AM and narrow FM starts just past it.
TEST(ExportList, ModeAndBandwidthByBandOrAsNamed) {
    struct Case {
        const char* mhz;
        const char* chirp;
        int sdrpp;
        int bandwidth;
    };
    const Case cases[] = {
        {"0.5", "AM", 2, 10000},     {"29.9999", "AM", 2, 10000}, {"30", "NFM", 0, 12500},  {"87.4999", "NFM", 0, 12500},
        {"87.5", "WFM", 1, 200000},  {"107.9999", "WFM", 1, 200000}, {"108", "AM", 2, 10000}, {"137", "AM", 2, 10000},
        {"137.0001", "NFM", 0, 12500}, {"1300", "NFM", 0, 12500},
    };
    for (const Case& c : cases) {
        const ModeChoice choice = ModeForBand(Typed(c.mhz, "").Frequency);
        EXPECT_STREQ(ChirpMode(choice.mode), c.chirp) << c.mhz;
        EXPECT_EQ(SdrppMode(choice.mode), c.sdrpp) << c.mhz;
        EXPECT_EQ(choice.bandwidthHz, c.bandwidth) << c.mhz;
    }
    // A mode given by the caller overrides the band: 14.2 MHz would go out as AM with 10000 Hz,
    // but USB brings its own 2800 Hz.
    ExportedList usb = ExportList({Typed("14.2", "x")}, ListFormat::Gqrx, Mode::USB);
    EXPECT_NE(usb.text.find("; USB                 ;       2800; "), std::string::npos) << usb.text;
}

TEST(ExportList, DescriptionsGoOutAsGlyphsNeverAsControls) {
    std::string description;
    // All 32 control bytes and 127 make 33 characters, within the 42 that a description holds, so
    // the last one is not cut off.
    for (int b = 0; b < 32; ++b) description.push_back(static_cast<char>(b));
    description += "\x7f";
    ExportedList exported = ExportList({Typed("10", description)}, ListFormat::Csv, std::nullopt);
    const std::string& text = exported.text;
    // Skips the header line, byte order mark included. The first CR LF must be the header's own,
    // which holds since the header has no line break in it.
    const std::string row = text.substr(text.find("\r\n") + 2);
    // Stops before the row's closing CR LF, the only control bytes allowed. The cast matters where
    // char is signed: the bytes of the UTF-8 glyphs would be negative and fail the comparison with
    // 0x20.
    for (size_t k = 0; k + 2 < row.size(); ++k)
        EXPECT_TRUE(static_cast<unsigned char>(row[k]) >= 0x20 && row[k] != 0x7f) << k;
    // Byte 0 draws as a blank (quoted, as it leads); 1 is the smiling face; 127 the house.
    EXPECT_TRUE(row.starts_with("10,\" \xe2\x98\xba")) << row;
    // The house directly before the closing quote also shows that the blanks padding the stored
    // description are not written.
    EXPECT_TRUE(row.ends_with("\xe2\x8c\x82\"\r\n")) << row;
}

TEST(ExportList, WhatAFormatCannotHoldIsSaid) {
    const float tiny = ReadFrequency(*ParseDecimal("0.12345678")).single;
    // MakeEntry stores any single as given, so the list can hold values that ReadFrequency
    // refuses: zero, one above 1300 MHz and a NaN.
    std::vector<FrequencyEntry> list = {MakeEntry(tiny, "Eight decimals"), MakeEntry(0.0f, "Zero"),
                                        MakeEntry(1400.0f, "Over"), MakeEntry(std::bit_cast<float>(0x7fc00000u), "NaN"),
                                        Typed("146.52", "Fine")};
    ExportedList chirp = ExportList(list, ListFormat::Chirp, std::nullopt);
    // Entry 1, rounded to six decimals, and entry 5 are written. A rounded entry counts as written
    // although it has a notice, so the number of notices does not give the number left out.
    EXPECT_EQ(chirp.written, 2);
    EXPECT_EQ(NoticesOf(chirp), (Lines{"entry 1: 0.12345678 MHz written as 0.123457 MHz, the nearest the format holds",
                                       "entry 2: not written: 0.0000 is not a frequency the list can hold",
                                       "entry 3: not written: 1400.0000 is not a frequency the list can hold",
                                       "entry 4: not written: NaN is not a frequency the list can hold"}));
    // SDR++ holds any number of decimals, and plain CSV writes the text as it is.
    EXPECT_EQ(ExportList(list, ListFormat::Sdrpp, std::nullopt).notices.size(), 3u);
    // The three notices from SDR++ are the entries it leaves out; the eight decimals pass without
    // one there, and here they are written in full.
    EXPECT_NE(ExportList(list, ListFormat::Csv, std::nullopt).text.find("0.12345678,"), std::string::npos);
}

} // namespace
} // namespace talvinor::test
