#include "settings/ChangeInfo.h"

namespace talvinor {

// Not built yet: the command does nothing and the main screen is redrawn.
void ChangeInfo(Program&) {}

} // namespace talvinor
