#pragma once
// F2 on the main screen: the current entry's frequency and description changed.

#include "core/Program.h"

namespace talvinor {

void EditEntry(Program& program);

} // namespace talvinor
