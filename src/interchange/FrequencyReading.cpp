/*
 * Converts between decimal MHz text and the stored single, in both directions through the same
 * check. Reading narrows the text to a double and then to a single, or gives a reason for refusal.
 * Writing looks for a short text and accepts it once reading it yields the same bits.
 */
#include "interchange/FrequencyReading.h"

#include "entries/FrequencyRule.h"
#include "numbers/NumberReader.h"

#include <bit>
#include <charconv>
#include <cstdint>

namespace talvinor {

namespace {

bool SameSingle(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }

} // namespace

FrequencyReading ReadFrequency(const Decimal& mhz) {
    if (mhz.IsZero()) return {0, "0 Hz"};
    if (mhz.negative) return {0, "below 0 Hz"};
    // Five integer digits mean at least 10000, so the digit count settles it before the number is
    // written out in full. Four-digit values such as 1301 are left to the range check below.
    if (mhz.IntegerDigits() > 4) return {0, "above 1300 MHz"};
    // Far below the smallest single: nothing would be left of it.
    if (mhz.IntegerDigits() < -60) return {0, "too small to be a frequency"};
    const double value = NumberValue(PlainText(mhz));
    if (!IsValidFrequency(value)) return {0, value > 1300 ? "above 1300 MHz" : "too small to be a frequency"};
    const float single = ToSingle(value);
    // A double above zero can still become zero when narrowed to a single.
    if (single <= 0) return {0, "too small to be a frequency"};
    return {single, std::nullopt};
}

bool ReadsBackAs(const Decimal& mhz, float frequency) {
    FrequencyReading reading = ReadFrequency(mhz);
    // The refusal is tested first because a refused reading carries 0 as its single.
    return !reading.refusal && SameSingle(reading.single, frequency);
}

bool IsStorableFrequency(float frequency) { return IsValidFrequency(frequency); }

Decimal ShortestFrequency(float frequency) {
    const Decimal shortest = ShortestDecimal(frequency).value_or(Decimal{});
    if (ReadsBackAs(shortest, frequency)) return shortest;
    // The typed rule reads through a double first; where that second rounding lands on the
    // neighbouring single, more digits settle it.
    char buffer[64];
    // Fewest decimals first, so the first text that reads back is also the shortest of those
    // tried.
    for (int decimals = 1; decimals <= 20; ++decimals) {
        auto [e, err] = std::to_chars(buffer, buffer + sizeof buffer, frequency, std::chars_format::fixed, decimals);
        if (err != std::errc()) break;
        auto longer = ParseDecimal(std::string_view(buffer, e - buffer));
        if (longer && ReadsBackAs(*longer, frequency)) return *longer;
    }
    return shortest;
}

} // namespace talvinor
