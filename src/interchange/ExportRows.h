#pragma once
// What a writer of a list format is given: the entries that can go out, each with its shortest
// MHz text, its description in UTF-8 and the mode chosen for it; and where it tells the user
// what the format could not hold as it stood.

#include "interchange/BandModes.h"
#include "numbers/DecimalText.h"

#include <string>
#include <vector>

namespace talvinor {

struct ExportRow {
    int entry = 0; // the entry's number in the list, from 1
    float frequency = 0;
    Decimal mhz;      // the shortest text that reads back as `frequency`
    std::string name; // the description in UTF-8, trailing blanks trimmed
    ModeChoice mode{Mode::NFM, 0};
};

struct ExportNotice {
    int entry = 0;
    std::string text;
};
using ExportNotices = std::vector<ExportNotice>;

// `row`'s MHz text rounded to `decimals` places, half away from zero; a notice when that no
// longer reads back as the entry's frequency.
Decimal RoundedFrequency(const ExportRow& row, int decimals, ExportNotices& notices);

} // namespace talvinor
