#pragma once
// The terminal console's hold on the terminal, shared by its files: raw mode, the
// window-change signal and the bytes that put the terminal back. Nothing else includes it.

#include <cstddef>

namespace talvinor::terminal {

// Raw mode from here on, once; RestoreTerminal (in TerminalConsole.h) undoes it.
void EnableRawMode();
// The bytes RestoreTerminal writes: colours reset, the whole terminal as the scroll region,
// cursor shown, the ordinary character set, and on the Linux console its own bell back; none on
// a terminal sent plain lines only (set before raw mode, never from a signal handler).
void SetRestoreBytes(const char* bytes);

// SIGWINCH notes a resize and wakes the key wait through a pipe.
void WatchResizes();
void StopWatchingResizes(); // the handler that was there before is put back
bool ResizePending();
void NoteResize();   // the size is checked again before the next frame
void ClearResize();  // the size is being checked now
int WakeFd();        // readable after a resize; -1 when the pipe could not be made
void DrainWakePipe();

// Writes all of it, through EINTR and a full terminal; gives up only when the terminal is gone.
void WriteFully(int fd, const char* data, size_t length);

} // namespace talvinor::terminal
