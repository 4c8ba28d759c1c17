#pragma once
// F7 on the main screen: the information menu, or straight to the short-cut keys editor on a
// display without a palette.

#include "core/Program.h"

namespace talvinor {

void ChangeInfo(Program& program);

} // namespace talvinor
