#pragma once
// What the interchange tests share: the fixture files laid out as each tool writes them, and
// a list's entries in a form that a failing test prints readably.

#include "interchange/FrequencyReading.h"
#include "interchange/ImportList.h"
#include "interchange/ExportList.h"
#include "interchange/ReadList.h"
#include "store/FrequencyEntry.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace talvinor::test {

inline std::string Fixture(const std::string& name) {
    return ReadBytes(std::filesystem::path(TALVINOR_SOURCE_DIR) / "tests/interchange/fixtures" / name);
}

// An entry as it would be typed: the frequency text read by the typed rule.
inline FrequencyEntry Typed(const char* mhz, std::string_view description) {
    return MakeEntry(ReadFrequency(*ParseDecimal(mhz)).single, description);
}

// "146.52 NOAA" for each entry: the shortest frequency text and the description trimmed.
inline std::vector<std::string> Shown(const std::vector<FrequencyEntry>& entries) {
    std::vector<std::string> shown;
    for (const FrequencyEntry& e : entries) {
        std::string d = DescriptionText(e);
        d.erase(d.find_last_not_of(' ') + 1);
        shown.push_back(PlainText(ShortestFrequency(e.Frequency)) + " " + d);
    }
    return shown;
}

inline std::vector<std::string> Notices(const ImportOutcome& outcome) {
    std::vector<std::string> lines;
    for (const ImportNotice& n : outcome.notices) lines.push_back(NoticeLine(n));
    return lines;
}

inline ImportOutcome ImportText(const std::string& text, ReadOptions options = {},
                                const std::vector<FrequencyEntry>& list = {}) {
    ReadListResult read = ReadList(text, options);
    EXPECT_FALSE(read.list.error) << read.list.error.value_or("");
    return ImportRows(list, read.list.rows);
}

} // namespace talvinor::test

namespace talvinor::test {

// The entries that TALVI.DAT bytes hold.
inline std::vector<FrequencyEntry> ListOf(const std::string& bytes) {
    std::vector<FrequencyEntry> list(bytes.size() / sizeof(FrequencyEntry));
    std::memcpy(list.data(), bytes.data(), list.size() * sizeof(FrequencyEntry));
    return list;
}

} // namespace talvinor::test
