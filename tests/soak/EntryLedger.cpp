/*
 * Keeps a count of each stored record and, after a run, looks for an answer that explains each
 * copy that has gone. Seen sets the baseline, MayChange collects answers during the run, and Check
 * uses them up and then makes the file the next baseline. Records that are new in the file are not
 * reported.
 */
#include "EntryLedger.h"

#include "console/Cp437.h"
#include "numbers/NumberForms.h"
#include "store/FrequencyEntry.h"

#include <cstring>

namespace talvinor::soak {

namespace {

// Equal records are counted together and an incomplete tail is ignored: 100 bytes give two records
// and leave 8 bytes out.
std::map<std::string, int> Records(const std::string& file) {
    std::map<std::string, int> records;
    for (size_t at = 0; at + EntryRecordSize <= file.size(); at += EntryRecordSize)
        ++records[file.substr(at, EntryRecordSize)];
    return records;
}

ShownEntry Shown(const std::string& record) {
    float frequency = 0;
    std::memcpy(&frequency, record.data(), sizeof frequency);
    // Byte 0 is drawn as a blank, so a screen gives it back as one.
    std::string description = record.substr(4);
    for (char& c : description)
        if (c == '\0') c = ' ';
    return {FrequencyFormat(frequency), description};
}

} // namespace

void EntryLedger::Seen(const std::string& file) {
    records_ = Records(file);
    stored_ = static_cast<int>(file.size() / EntryRecordSize);
    changes_.clear();
}

std::vector<std::string> EntryLedger::Check(const std::string& file) {
    std::vector<std::string> problems;
    if (file.size() % EntryRecordSize != 0)
        problems.push_back("TALVI.DAT is " + std::to_string(file.size()) +
                           " bytes, not whole 46-byte records");

    const auto now = Records(file);
    std::vector<bool> used(changes_.size(), false);
    for (const auto& [record, count] : records_) {
        auto it = now.find(record);
        // Seen three times and now once makes 2, so two answers are needed; extra copies make it
        // negative and the loop below does not run.
        int missing = count - (it == now.end() ? 0 : it->second);
        const ShownEntry shown = Shown(record);
        for (; missing > 0; --missing) {
            // An answer that names this entry first; one whose entry could not be told after.
            bool accounted = false;
            // An answer without a frequency fits any entry, so it is spent only when no unused
            // answer names this one.
            for (bool anyEntry : {false, true}) {
                for (size_t i = 0; i < changes_.size() && !accounted; ++i) {
                    const ShownEntry& c = changes_[i];
                    if (used[i] || c.frequency.empty() != anyEntry) continue;
                    if (!anyEntry && (c.frequency != shown.frequency || c.description != shown.description))
                        continue;
                    used[i] = accounted = true;
                }
            }
            if (!accounted)
                problems.push_back("entry lost: \"" + Cp437ToUtf8(shown.frequency) + "  " +
                                   Cp437ToUtf8(shown.description) +
                                   "\", deleted or rewritten by no key sent");
        }
    }
    // Must come after the loop, since it replaces records_ and clears changes_, which the loop
    // reads.
    Seen(file);
    return problems;
}

} // namespace talvinor::soak
