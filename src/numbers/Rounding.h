#pragma once
// The one rounding of the number texts: the decimal text (the frequency form of the screens and
// print-outs, whole Hz for a receiver, the MHz the list formats write) and the frequency text
// the search matches (seven significant digits) all round decimal digits this way, starting
// from the shortest text of the value, never from its binary value.

#include <cstddef>

namespace talvinor {

// Rounds a run of `count` decimal digits half up to its first `keep`, by the digit after
// them; the digits from `keep` on are left as they were. True when the carry ran out of the
// first digit (9999|5 became 0000): a 1 belongs in front.
bool RoundDigitsHalfUp(char* digits, size_t count, size_t keep);

} // namespace talvinor
