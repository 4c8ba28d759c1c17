#pragma once
// The key decoder's second step: which key a parsed escape sequence stands for, with the
// numbers and letters of the VT220, xterm, rxvt, PuTTY and the Linux console.

#include "console/Console.h"
#include "console/EscapeParser.h"

#include <optional>

namespace talvinor {

// The key, or nothing for a sequence that is no key of the program's (it is dropped).
std::optional<KeyEvent> KeyOfSequence(const EscapeSequence& sequence);

} // namespace talvinor
