/*
 * Sorts a file's rows into refused, duplicate and added, and counts and reports as it goes. A row
 * stops at the first test that fails: frequency, then the existing list, then earlier lines of the
 * file. Descriptions are converted only for rows that pass, so a rejected row gives a single
 * notice. The list is only read; new entries come back in the outcome for the caller to append.
 */
#include "interchange/ImportList.h"

#include "interchange/DescriptionText.h"
#include "interchange/FrequencyReading.h"

#include <bit>
#include <cstdint>
#include <unordered_map>

namespace talvinor {

namespace {

// An empty field gives no prefix, so the notice does not start with a pair of empty quotes.
std::string Quoted(const std::string& field) { return field.empty() ? "" : "\"" + field + "\": "; }

std::string Counted(int n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

} // namespace

ImportOutcome ImportRows(const std::vector<FrequencyEntry>& list, const std::vector<ListRow>& rows) {
    ImportOutcome outcome;
    // The add screen's duplicate rule: the same 4-byte single is the same frequency.
    std::unordered_map<uint32_t, int> inList; // single -> entry number
    std::unordered_map<uint32_t, int> inFile; // single -> line
    inList.reserve(list.size() * 2);
    inFile.reserve(rows.size() * 2);
    for (size_t k = 0; k < list.size(); ++k) {
        const float stored = list[k].Frequency; // a copy: the packed record's field is not aligned
        // emplace keeps the first entry for a frequency, so if the list already holds it twice the
        // notice names the lower number.
        inList.emplace(std::bit_cast<uint32_t>(stored), static_cast<int>(k) + 1);
    }
    outcome.added.reserve(rows.size());

    for (const ListRow& row : rows) {
        auto note = [&](std::string text) { outcome.notices.push_back({row.line, std::move(text)}); };
        FrequencyReading reading;
        // The reader's own refusal goes before any number, as it says best what was wrong with the
        // line.
        if (row.refusal)
            reading.refusal = row.refusal;
        else if (row.mhz)
            reading = ReadFrequency(*row.mhz);
        else
            reading.refusal = "no frequency";
        if (reading.refusal) {
            ++outcome.refused;
            note(Quoted(row.frequencyField) + "refused, " + *reading.refusal);
            continue;
        }
        // Comparing the singles and not the texts makes 446.5 and 446.500 the same frequency.
        const auto bits = std::bit_cast<uint32_t>(reading.single);
        if (auto found = inList.find(bits); found != inList.end()) {
            ++outcome.duplicates;
            note(Quoted(row.frequencyField) + "skipped, already in the list as entry " + std::to_string(found->second));
            continue;
        }
        if (auto [found, fresh] = inFile.emplace(bits, row.line); !fresh) {
            ++outcome.duplicates;
            note(Quoted(row.frequencyField) + "skipped, the same frequency as line " + std::to_string(found->second));
            continue;
        }
        TypedDescription description = DescriptionFromUtf8(row.description);
        if (!description.dropped.empty()) {
            // This counts characters, while `cut` counts descriptions.
            outcome.dropped += static_cast<int>(description.dropped.size());
            std::string which;
            for (const std::string& c : description.dropped) which += " " + c;
            note("description: dropped what code page 437 lacks:" + which);
        }
        // Losing only blanks past the limit is not reported, since nothing visible is gone.
        if (description.cut.find_first_not_of(' ') != std::string::npos) {
            ++outcome.cut;
            note("description cut at 42 characters, dropping \"" + description.cut + "\"");
        }
        outcome.added.push_back(MakeEntry(reading.single, description.text));
    }
    return outcome;
}

std::string NoticeLine(const ImportNotice& notice) { return "line " + std::to_string(notice.line) + ": " + notice.text; }

// The first four counts are shown even at zero, as in "0 duplicates skipped"; dropped characters
// appear only when there are some.
std::string ImportSummary(const ImportOutcome& outcome) {
    std::string summary = Counted(static_cast<int>(outcome.added.size()), "entry added", "entries added") + ", " +
                          Counted(outcome.duplicates, "duplicate skipped", "duplicates skipped") + ", " +
                          std::to_string(outcome.refused) + " refused, " +
                          Counted(outcome.cut, "description cut", "descriptions cut");
    if (outcome.dropped > 0)
        summary += ", " + Counted(outcome.dropped, "character dropped", "characters dropped");
    return summary;
}

} // namespace talvinor
