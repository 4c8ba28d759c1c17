#include "print/PrintLines.h"

#include "console/Cp437.h"
#include "numbers/NumberForms.h"

#include <array>

namespace talvinor {

namespace {

// Two characters of the date read as a number; anything but digits reads as 0, so a date
// the system gives in another form yields no month rather than a wrong one.
int TwoDigits(std::string_view text, size_t at) {
    if (text.size() < at + 2) return 0;
    int value = 0;
    for (size_t i = at; i < at + 2; ++i) {
        char c = text[i];
        if (c < '0' || c > '9') return 0;
        value = value * 10 + (c - '0');
    }
    return value;
}

} // namespace

std::string EntryLine(const FrequencyEntry& entry) {
    return FrequencyFormat(entry.Frequency) + "  " + DescriptionText(entry);
}

std::string MonthName(int month) {
    static constexpr std::array<std::string_view, 12> Names = {
        "January ", "February ", "March ",     "April ",   "May ",      "June ",
        "July ",    "August ",   "September ", "October ", "November ", "December "};
    if (month < 1 || month > 12) return " ";
    return std::string(Names[static_cast<size_t>(month - 1)]);
}

std::string DatedHeading(int entryCount, std::string_view today) {
    std::string day;
    if (today.size() >= 5) {
        // Days 1 to 9 drop their leading zero.
        day = TwoDigits(today, 3) < 10 ? std::string(today.substr(4, 1)) : std::string(today.substr(3, 2));
    }
    std::string_view year = today.size() >= 4 ? today.substr(today.size() - 4) : today;
    return PlainNumber(entryCount) + "entries as of " + MonthName(TwoDigits(today, 0)) + day + ", " +
           std::string(year);
}

std::string MinimumLine(float lo) { return "Minimum: " + FrequencyFormat(lo); }

std::string MaximumLine(float hi) { return "Maximum: " + FrequencyFormat(hi); }

std::string EntriesUnderLine(std::string_view criterion) { return "Entries Under: " + UpperCase(criterion); }

std::string UpperCase(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) c = UpperCaseLetter(c);
    return upper;
}

} // namespace talvinor
