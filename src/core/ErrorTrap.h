#pragma once
// The one error trap: a chain of handlers entered at the entry point installed last.

#include "core/Program.h"

namespace talvinor {

// Makes `entry` the entry point in force and routes the console's failures to the trap.
void InstallTrap(Program& program, TrapEntry entry);
// Runs the chain from the entry point in force. Returns to retry the failed operation,
// throws a control exception to continue elsewhere, or ends the program.
void ErrorTrap(Program& program, ErrorKind kind);

} // namespace talvinor
