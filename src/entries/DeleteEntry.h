#pragma once
// F3 on the main screen: the current entry deleted after a yes.

#include "core/Program.h"

namespace talvinor {

void DeleteEntry(Program& program);

} // namespace talvinor
