#pragma once
// Where a handler of the error trap continues. Only the start-up driver catches these.

namespace talvinor {

struct ContinueAfterPaletteStep {};  // start-up goes on past the palette, as a display without one
struct ContinueAtOpeningScreen {};   // the opening screen drawn and asked again
struct ContinueAtMainScreenEntry {}; // the main screen rebuilt with entry 1 current

} // namespace talvinor
