#pragma once

#include "core/Program.h"

namespace talvinor {

void PrintOut(Program& program);

} // namespace talvinor
