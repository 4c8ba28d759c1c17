#include "print/PrintOut.h"

namespace talvinor {

// Not built yet: the command does nothing and the main screen is redrawn.
void PrintOut(Program&) {}

} // namespace talvinor
