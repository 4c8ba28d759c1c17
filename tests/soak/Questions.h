#pragma once
// The questions whose "y" deletes or rewrites a stored entry, as the screen shows them, and
// which entry that is: the delete question over the main list, the edit questions over the
// entry line, and the add command's question to overwrite a description.

#include "EntryLedger.h"
#include "support/PtySession.h"

#include <optional>

namespace talvinor::soak {

std::optional<ShownEntry> EntryAYesWouldChange(const test::PtySession& screen);

} // namespace talvinor::soak
