#pragma once
// A short list for the print-out tests, not in frequency order, so that printing in table
// order and selecting by range or by a description's beginning can be told apart.

#include "core/Program.h"
#include "print/PrintLines.h"
#include "store/FrequencyEntry.h"

#include <string>
#include <vector>

namespace talvinor::test {

inline std::vector<FrequencyEntry> PrintFixtureEntries() {
    return {
        MakeEntry(150.0f, "air traffic"),    MakeEntry(100.0f, "Air base north"),
        MakeEntry(1300.0f, "Top"),           MakeEntry(146.52f, "Coast guard"),
        MakeEntry(200.0f, "Marine 16"),      MakeEntry(99.9999f, "Below"),
        MakeEntry(146.52f, "Coast guard 2"),
    };
}

inline std::vector<std::string> EntryLines(const Program& p, std::initializer_list<int> entries) {
    std::vector<std::string> lines;
    for (int i : entries) lines.push_back(EntryLine(p.EntryTable[static_cast<size_t>(i - 1)]));
    return lines;
}

} // namespace talvinor::test
