#pragma once
// F4 on the main screen: the table sorted by frequency or by description, and saved.

#include "core/Program.h"

namespace talvinor {

void SortEntries(Program& program);

} // namespace talvinor
