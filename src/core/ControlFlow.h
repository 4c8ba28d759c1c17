#pragma once
// Where a handler of the error trap continues. Only the start-up driver catches these.

namespace talvinor {

struct ContinueAfterPaletteStep {};  // start-up step 4
struct ContinueAtOpeningScreen {};   // start-up step 5
struct ContinueAtMainScreenEntry {}; // the main screen rebuilt with entry 1 current

} // namespace talvinor
