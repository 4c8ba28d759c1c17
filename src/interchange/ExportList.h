#pragma once
// The export: a list written whole in one of the formats, with the mode and bandwidth of
// each entry chosen by band or named by the user, and a note of every entry the format could
// not hold as it stands.

#include "interchange/BandModes.h"
#include "interchange/ExportRows.h"
#include "interchange/ListRows.h"
#include "store/FrequencyEntry.h"

#include <optional>
#include <string>
#include <vector>

namespace talvinor {

struct ExportedList {
    std::string text;
    int written = 0;
    ExportNotices notices; // in the list's order
};

ExportedList ExportList(const std::vector<FrequencyEntry>& list, ListFormat format, std::optional<Mode> mode);

std::string NoticeLine(const ExportNotice& notice); // "entry 12: ..."

} // namespace talvinor
