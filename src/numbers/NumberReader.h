#pragma once
// The number reader: how a typed line becomes a number, for the frequencies typed on the
// entry screens, the search and the print-out's range, and for the short-cut keys editor's
// key numbers. Decimal with blanks anywhere and an E or D exponent, or "&H", "&O" and "&".

#include <string_view>

namespace talvinor {

// The value of a typed line. A text that does not begin with a number is 0, and so is a
// reading that overflows (an exponent beyond the double range, a "&" number of more than
// 32 bits): every caller refuses 0, so an overflow can never be stored or compared.
double NumberValue(std::string_view text);
// The nearest single, halfway cases to even; beyond the single range the largest single of
// that sign rather than an infinity.
float ToSingle(double value);

} // namespace talvinor
