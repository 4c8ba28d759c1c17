#pragma once
// F1 on the main screen: new entries typed one after the other, until an empty frequency.

#include "core/Program.h"

namespace talvinor {

void AddEntries(Program& program);

} // namespace talvinor
