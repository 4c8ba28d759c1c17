#pragma once

#include "core/Program.h"

namespace talvinor {

void EditEntry(Program& program);

} // namespace talvinor
