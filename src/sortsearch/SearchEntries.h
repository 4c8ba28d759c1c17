#pragma once
// F5 on the main screen: the first entry whose frequency or description begins with the
// typed text becomes the current one.

#include "core/Program.h"

namespace talvinor {

void SearchEntries(Program& program);

} // namespace talvinor
