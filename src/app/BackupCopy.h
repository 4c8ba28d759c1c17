#pragma once
// The back-up copy that leaving the program offers (the exit sequence's "copy TALVI*.DAT A:"),
// run for the console's command interpreter.

#include "console/Console.h"

#include <string_view>

namespace talvinor {

// The back-up copy "copy TALVI*.DAT A:" (or B:) of the current folder, by mtools and without
// a shell; gives what the copy printed, as code page 437 text, and whether mcopy copied every
// file. Any other command is refused, and fails.
CommandOutcome CarryOutCommand(std::string_view commandLine);

} // namespace talvinor
