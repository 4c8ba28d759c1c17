// Presenting frames: the screen rendered as the bytes that change it (or, on a terminal that
// can do neither colours nor cursor moves, as plain lines), the bell and its pitch, and what
// the terminal's colours allow of the palette.
#include "console/TerminalConsole.h"
#include "console/TerminalCharset.h"
#include "console/TerminalMode.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unistd.h>

namespace talvinor {

void TerminalConsole::WriteOut(std::string_view bytes) {
    terminal::WriteFully(STDOUT_FILENO, bytes.data(), bytes.size());
}

void TerminalConsole::Present() {
    frameHeld_ = false;
    frame_.clear();
    if (plain_) {
        plainLines_.Render(screen, frame_);
    } else {
        if (terminal::ResizePending()) WaitUntilLargeEnough();
        renderer_.Render(screen, palette_, cursorVisible, frame_);
        FinishGlyphs(frame_);
    }
    if (!frame_.empty()) WriteOut(frame_);
}

// The bell as the terminal's description gives it; only the Linux console is told its pitch.
void TerminalConsole::Sound(int hertz, int ticks) {
    std::string bytes;
    if (linuxConsole_) {
        long ms = std::lround(ticks * 1000.0 / 18.2);
        bytes = "\x1b[10;" + std::to_string(std::max(hertz, 1)) + "]\x1b[11;" +
                std::to_string(std::max(ms, 1L)) + "]";
    }
    bytes += bell_;
    WriteOut(bytes);
}

void TerminalConsole::StandardBeep() { WriteOut(linuxConsole_ ? "\x1b[10]\x1b[11]" + bell_ : bell_); }

bool TerminalConsole::CanRemapPalette() const {
    return renderer_.Mode() == ColourMode::TrueColour || renderer_.Mode() == ColourMode::TwoFiftySix;
}

} // namespace talvinor
