#pragma once
// The import: a file's entries added after a list's own, in the file's order, with the
// duplicate rule of the add screen, and a report of every entry that was not taken as it
// stood.

#include "interchange/ListRows.h"
#include "store/FrequencyEntry.h"

#include <string>
#include <vector>

namespace talvinor {

struct ImportNotice {
    int line = 0;
    std::string text;
};

struct ImportOutcome {
    std::vector<FrequencyEntry> added;
    std::vector<ImportNotice> notices; // in the file's order
    int duplicates = 0;
    int refused = 0;
    int cut = 0;     // descriptions
    int dropped = 0; // characters the code page lacks
};

ImportOutcome ImportRows(const std::vector<FrequencyEntry>& list, const std::vector<ListRow>& rows);

std::string NoticeLine(const ImportNotice& notice); // "line 12: ..."
// "412 entries added, 3 duplicates skipped, 1 refused, 2 descriptions cut"
std::string ImportSummary(const ImportOutcome& outcome);

} // namespace talvinor
