#include "sortsearch/SortEntries.h"

namespace talvinor {

// Not built yet: the command does nothing and the main screen is redrawn.
void SortEntries(Program&) {}

} // namespace talvinor
