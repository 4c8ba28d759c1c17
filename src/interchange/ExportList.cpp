/*
 * Turns a whole list into the text of one format. Entries with a storable frequency become rows
 * with their MHz text, UTF-8 name and mode; the others get a notice instead. One writer then takes
 * all the rows, and may add notices of its own. Writers with limited decimals call back into the
 * rounding here, which reports a loss only when the stored frequency would change.
 */
#include "interchange/ExportList.h"

#include "interchange/ChirpFormat.h"
#include "interchange/DescriptionText.h"
#include "interchange/FrequencyReading.h"
#include "interchange/GqrxFormat.h"
#include "interchange/PlainCsvFormat.h"
#include "interchange/SdrppFormat.h"
#include "numbers/NumberForms.h"

#include <algorithm>

namespace talvinor {

// With six places 446.00626 comes back unchanged. A rounding that still reads back as the same
// single passes without a notice.
Decimal RoundedFrequency(const ExportRow& row, int decimals, ExportNotices& notices) {
    if (row.mhz.exponent >= -decimals) return row.mhz; // already within the places
    Decimal rounded = Rounded(row.mhz, decimals);
    if (!ReadsBackAs(rounded, row.frequency))
        notices.push_back({row.entry, PlainText(row.mhz) + " MHz written as " + PlainText(rounded) +
                                          " MHz, the nearest the format holds"});
    return rounded;
}

ExportedList ExportList(const std::vector<FrequencyEntry>& list, ListFormat format, std::optional<Mode> mode) {
    ExportedList exported;
    std::vector<ExportRow> rows;
    rows.reserve(list.size());
    for (size_t k = 0; k < list.size(); ++k) {
        const FrequencyEntry& entry = list[k];
        // Numbered by place in the list, not by rows written, so notices still point at the right
        // entry after one is skipped.
        const int number = static_cast<int>(k) + 1;
        // A damaged list can hold values no receiver should be sent, and that no import
        // would take back.
        if (!IsStorableFrequency(entry.Frequency)) {
            std::string shown = FrequencyFormat(entry.Frequency);
            shown.erase(0, std::min(shown.find_first_not_of(' '), shown.size()));
            exported.notices.push_back({number, "not written: " + shown + " is not a frequency the list can hold"});
            continue;
        }
        ExportRow row;
        row.entry = number;
        row.frequency = entry.Frequency;
        row.mhz = ShortestFrequency(entry.Frequency);
        row.name = DescriptionToUtf8(entry);
        // A mode named by the user goes to all rows; without one, each frequency picks its own.
        row.mode = mode ? ModeWithBandwidth(*mode) : ModeForBand(entry.Frequency);
        rows.push_back(std::move(row));
    }
    switch (format) {
    case ListFormat::Gqrx:
        exported.text = WriteGqrx(rows, exported.notices);
        break;
    case ListFormat::Chirp:
        exported.text = WriteChirp(rows, exported.notices);
        break;
    case ListFormat::Sdrpp:
        exported.text = WriteSdrpp(rows, exported.notices);
        break;
    case ListFormat::Csv:
        // No notices are passed: this writer puts out the shortest MHz text unrounded.
        exported.text = WritePlainCsv(rows);
        break;
    }
    exported.written = static_cast<int>(rows.size());
    // The notices of skipped entries were all added before the writer's, so they are merged by
    // entry here. The stable sort keeps several notices of one entry in the order they were
    // raised.
    std::stable_sort(exported.notices.begin(), exported.notices.end(),
                     [](const ExportNotice& a, const ExportNotice& b) { return a.entry < b.entry; });
    return exported;
}

std::string NoticeLine(const ExportNotice& notice) { return "entry " + std::to_string(notice.entry) + ": " + notice.text; }

} // namespace talvinor
