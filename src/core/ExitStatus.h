#pragma once
// The exit statuses of talvinor, shared by the screens and the shell commands, so that a
// script can tell what happened. 128 + N is a stop by signal N, as a shell reports it.

namespace talvinor {

enum ExitStatus : int {
    ExitSuccess = 0,
    ExitFailure = 1,      // a command or the program could not do what was asked
    ExitUsage = 2,        // the command line was wrong: nothing was done
    ExitBackupFailed = 3, // the program ended, both files saved, but the back-up copy failed
};

} // namespace talvinor
