#pragma once
// The lines of the print-outs, as pure functions of the entries and the date.

#include "store/FrequencyEntry.h"

#include <string>
#include <string_view>

namespace talvinor {

std::string EntryLine(const FrequencyEntry& entry); // frequency, two blanks, all 42 characters
std::string MonthName(int month);                   // "March ", or " " for no month
// " 123 entries as of March 9, 2026" from TodayText's "MM-DD-YYYY".
std::string DatedHeading(int entryCount, std::string_view today);
std::string MinimumLine(float lo);
std::string MaximumLine(float hi);
std::string EntriesUnderLine(std::string_view criterion);

std::string UpperCase(std::string_view text); // a-z only: code page 437 letters stay

} // namespace talvinor
