/*
 * Carries leftwards in place: with keep 3, 1296 starts with 130 afterwards, the 9 becoming 0 and
 * the 2 becoming 3.
 */
#include "numbers/Rounding.h"

namespace talvinor {

bool RoundDigitsHalfUp(char* digits, size_t count, size_t keep) {
    if (count <= keep) return false;
    bool carry = digits[keep] >= '5';
    for (size_t i = keep; carry && i-- > 0;) {
        carry = digits[i] == '9';
        digits[i] = carry ? '0' : static_cast<char>(digits[i] + 1);
    }
    return carry;
}

} // namespace talvinor
