#pragma once

#include "core/Program.h"

namespace talvinor {

void DeleteEntry(Program& program);

} // namespace talvinor
