#pragma once
// talvinor import: a list file's entries added to a folder's TALVI.DAT, all or nothing.

#include "app/CommandLine.h"

namespace talvinor {

int RunImport(const ImportOptions& options); // an exit status

} // namespace talvinor
