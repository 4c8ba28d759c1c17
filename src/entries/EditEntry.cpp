#include "entries/EditEntry.h"

namespace talvinor {

// Not built yet: the command does nothing and the main screen is redrawn.
void EditEntry(Program&) {}

} // namespace talvinor
