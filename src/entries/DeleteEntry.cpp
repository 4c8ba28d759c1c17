#include "entries/DeleteEntry.h"

namespace talvinor {

// Not built yet: the command does nothing and the main screen is redrawn.
void DeleteEntry(Program&) {}

} // namespace talvinor
