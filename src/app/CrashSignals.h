#pragma once
// A crash still gives the terminal back: on SIGSEGV, SIGBUS, SIGFPE, SIGILL and SIGABRT the
// handler puts the terminal back, then the signal takes its default course (a core dump).

namespace talvinor {

// `restoreTerminal` must be safe to call from a signal handler.
void InstallCrashHandlers(void (*restoreTerminal)());

} // namespace talvinor
