#include "entries/AddEntries.h"

namespace talvinor {

// Not built yet: the command does nothing and the main screen is redrawn.
void AddEntries(Program&) {}

} // namespace talvinor
