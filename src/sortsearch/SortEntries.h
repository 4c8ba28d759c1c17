#pragma once

#include "core/Program.h"

namespace talvinor {

void SortEntries(Program& program);

} // namespace talvinor
