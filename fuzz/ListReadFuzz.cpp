// Any bytes as a list file, in every format and told from the content: the readers never
// fail but with a reason, every entry taken is one the list can hold, no frequency is taken
// twice, and what is taken goes out to plain CSV and comes back byte for byte.

#include "FuzzSupport.h"
#include "interchange/ExportList.h"
#include "interchange/FrequencyReading.h"
#include "interchange/ImportList.h"
#include "interchange/ReadList.h"

#include <bit>
#include <cstring>
#include <set>

using namespace talvinor;
using namespace talvinor::fuzz;

namespace {

void ReadAndCheck(std::string_view text, std::optional<ListFormat> format) {
    ReadListResult read = ReadList(text, {format, std::nullopt});
    if (read.list.error) {
        Check(!read.list.error->empty(), "a refused file says why");
        Check(read.list.rows.empty(), "a refused file gives no entries");
        return;
    }
    int lastLine = 0;
    for (const ListRow& row : read.list.rows) {
        Check(row.refusal.has_value() != row.mhz.has_value(), "a row has a frequency or a reason, not both");
        Check(row.line >= lastLine && row.line >= 1, "rows come in the file's order");
        lastLine = row.line;
    }
    ImportOutcome outcome = ImportRows({}, read.list.rows);
    Check(outcome.added.size() + static_cast<size_t>(outcome.refused + outcome.duplicates) == read.list.rows.size(),
          "every row is added, refused or skipped");
    std::set<uint32_t> seen;
    for (const FrequencyEntry& entry : outcome.added) {
        const float frequency = entry.Frequency; // the packed record's field is not aligned
        Check(IsStorableFrequency(frequency), "every entry taken has a frequency the list can hold");
        Check(seen.insert(std::bit_cast<uint32_t>(frequency)).second, "no frequency is taken twice");
    }

    ExportedList exported = ExportList(outcome.added, ListFormat::Csv, std::nullopt);
    Check(exported.notices.empty(), "plain CSV holds every entry");
    ReadListResult back = ReadList(exported.text, {});
    Check(!back.list.error && back.format == ListFormat::Csv, "an export reads back as plain CSV");
    ImportOutcome again = ImportRows({}, back.list.rows);
    Check(again.added.size() == outcome.added.size() &&
              (outcome.added.empty() ||
               std::memcmp(again.added.data(), outcome.added.data(), outcome.added.size() * sizeof(FrequencyEntry)) == 0),
          "the entries come back byte for byte");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    ReadAndCheck(text, std::nullopt);
    for (ListFormat format : {ListFormat::Gqrx, ListFormat::Chirp, ListFormat::Sdrpp, ListFormat::Csv})
        ReadAndCheck(text, format);
    return 0;
}
