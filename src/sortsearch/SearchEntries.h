#pragma once

#include "core/Program.h"

namespace talvinor {

void SearchEntries(Program& program);

} // namespace talvinor
