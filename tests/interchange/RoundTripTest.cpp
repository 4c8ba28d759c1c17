// A list exported and imported into an empty list is the same TALVI.DAT, byte for byte, for
// every entry the format can hold.

#include "InterchangeFixtures.h"
#include "interchange/ExportList.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>

namespace talvinor::test {
namespace {

const ListFormat AllFormats[] = {ListFormat::Gqrx, ListFormat::Chirp, ListFormat::Sdrpp, ListFormat::Csv};

std::vector<FrequencyEntry> HardCases() {
    return {
        Typed("1024.0003", "Above 1024: one single for .0002 and .0003"),
        Typed("1240.1234", "Same name"),
        Typed("1299.9999", "Same name"),
        Typed("1300", "The top; of the range"),
        Typed("446.00625", "PMR \"one\", with a comma"),
        Typed("0.0001", "The bottom"),
        Typed("146.52", "  two leading blanks"),
        Typed("27.185", "\x01\x02\x03\x09\x0d\x1b\x7f glyphs \xb0\xdb\xfe\xff"),
        Typed("162.55", ""),
        Typed("118.1", std::string(42, '\xc4')),
        Typed("1234.56", "blanks   inside     and after      "),
    };
}

std::vector<FrequencyEntry> ImportedBack(const std::string& text, ListFormat format) {
    ReadListResult read = ReadList(text, {format, {}});
    EXPECT_FALSE(read.list.error) << read.list.error.value_or("");
    ImportOutcome outcome = ImportRows({}, read.list.rows);
    EXPECT_EQ(outcome.refused + outcome.duplicates + outcome.cut + outcome.dropped, 0) << FormatName(format);
    return outcome.added;
}

// What each format makes of the hard cases, and nothing more: gqrx has no ';' and trims
// names; an SDR++ name is a key, so the second of two gets its frequency added.
std::vector<FrequencyEntry> HeldBy(ListFormat format) {
    std::vector<FrequencyEntry> expected = HardCases();
    if (format == ListFormat::Gqrx) {
        SetDescription(expected[3], "The top, of the range");
        SetDescription(expected[6], "two leading blanks");
    }
    if (format == ListFormat::Sdrpp) SetDescription(expected[2], "Same name 1299.9999");
    return expected;
}

TEST(RoundTrip, HardCasesInEveryFormat) {
    for (ListFormat format : AllFormats) {
        ExportedList exported = ExportList(HardCases(), format, std::nullopt);
        ASSERT_EQ(exported.written, static_cast<int>(HardCases().size()));
        EXPECT_EQ(RecordBytes(ImportedBack(exported.text, format)), RecordBytes(HeldBy(format))) << FormatName(format);
        // Told from its own content too.
        EXPECT_EQ(DetectFormat(exported.text), format) << FormatName(format);
    }
}

TEST(RoundTrip, ThousandsOfRandomEntries) {
    std::mt19937 random(446);
    std::uniform_real_distribution<float> mhz(0.0001f, 1300.0f);
    std::uniform_int_distribution<int> byte(1, 255);
    for (ListFormat format : AllFormats) {
        std::vector<FrequencyEntry> list;
        std::vector<uint32_t> seen;
        for (int k = 0; static_cast<int>(list.size()) < 5000; ++k) {
            // Four decimals, as a frequency is typed and shown.
            const float f = ReadFrequency(*ParseDecimal(std::to_string(static_cast<double>(std::lround(mhz(random) * 10000)) / 10000.0))).single;
            if (std::find(seen.begin(), seen.end(), std::bit_cast<uint32_t>(f)) != seen.end()) continue;
            std::string description = std::to_string(k) + " ";
            while (description.size() < 30) {
                char c = static_cast<char>(byte(random));
                if (format == ListFormat::Gqrx && c == ';') continue;
                description.push_back(c);
            }
            seen.push_back(std::bit_cast<uint32_t>(f));
            list.push_back(MakeEntry(f, description));
        }
        ExportedList exported = ExportList(list, format, std::nullopt);
        EXPECT_TRUE(exported.notices.empty()) << FormatName(format) << ": " << NoticeLine(exported.notices.front());
        EXPECT_EQ(RecordBytes(ImportedBack(exported.text, format)), RecordBytes(list)) << FormatName(format);
    }
}

} // namespace
} // namespace talvinor::test
