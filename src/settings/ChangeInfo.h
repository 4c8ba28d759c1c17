#pragma once

#include "core/Program.h"

namespace talvinor {

void ChangeInfo(Program& program);

} // namespace talvinor
