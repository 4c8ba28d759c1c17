#pragma once
// talvinor export: a folder's list written whole as a list file of another tool.

#include "app/CommandLine.h"

namespace talvinor {

int RunExport(const ExportOptions& options); // an exit status

} // namespace talvinor
