#include "sortsearch/SearchEntries.h"

namespace talvinor {

// Not built yet: the command does nothing and the main screen is redrawn.
void SearchEntries(Program&) {}

} // namespace talvinor
