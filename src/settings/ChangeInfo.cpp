#include "settings/ChangeInfo.h"

#include "settings/EditShortCutKeys.h"
#include "settings/ProgramInformationMenu.h"

namespace talvinor {

// A display that refused the start-up palette has nothing to choose: straight to the keys.
void ChangeInfo(Program& program) {
    if (IsEga(program.Settings))
        ProgramInformationMenu(program);
    else
        EditShortCutKeys(program);
}

} // namespace talvinor
