#pragma once

#include "core/Program.h"

namespace talvinor {

void AddEntries(Program& program);

} // namespace talvinor
