// The parts of the terminal console that need no terminal: how it reads the terminal's
// colours, and what it leaves of the process's signal handlers.

#include "console/TerminalConsole.h"

#include "console/TerminalCharset.h"

#include <clocale>
#include <csignal>
#include <gtest/gtest.h>

namespace talvinor {
namespace {

// An entry with no colours decides first: vt100 with -1 stays at None even when COLORTERM is
// "truecolor". Otherwise "truecolor", "24bit" or the rgb flag gives TrueColour, and the count
// chooses among the rest, 8 and 16 both giving Sixteen. "yes" is not a recognised value, so that
// row keeps its 256 colours.
TEST(DetectColourMode, FromTermColortermAndTerminfo) {
    struct Case {
        const char* term;
        const char* colorterm;
        bool haveEntry;
        int colours;
        bool rgb;
        ColourMode mode;
    };
    const Case cases[] = {
        {"xterm-256color", "truecolor", true, 256, false, ColourMode::TrueColour},
        {"xterm-256color", "24bit", true, 256, false, ColourMode::TrueColour},
        {"xterm-direct", nullptr, true, 16777216, true, ColourMode::TrueColour}, // terminfo RGB
        {"tmux-256color", nullptr, true, 256, true, ColourMode::TrueColour},     // or Tc
        {"xterm-256color", nullptr, true, 256, false, ColourMode::TwoFiftySix},
        {"xterm-256color", "yes", true, 256, false, ColourMode::TwoFiftySix},
        {"xterm-16color", nullptr, true, 16, false, ColourMode::Sixteen},
        {"linux", nullptr, true, 8, false, ColourMode::Sixteen},
        {"vt100", nullptr, true, -1, false, ColourMode::None},     // no colours in its entry
        {"vt100", "truecolor", true, -1, false, ColourMode::None}, // whatever COLORTERM says
        {"dumb", "truecolor", true, -1, false, ColourMode::None},
        {"", nullptr, false, -1, false, ColourMode::None},
        {nullptr, nullptr, false, -1, false, ColourMode::None},
        {"unknown-term", "truecolor", false, -1, false, ColourMode::TrueColour},
        {"unknown-term", nullptr, false, -1, false, ColourMode::None},
    };
    // Either name may be null, and streaming a null const char* is undefined, hence the "(unset)"
    // text.
    for (const auto& c : cases)
        EXPECT_EQ(DetectColourMode(c.term, c.colorterm, c.haveEntry, c.colours, c.rgb), c.mode)
            << (c.term ? c.term : "(unset)") << " / " << (c.colorterm ? c.colorterm : "(unset)");
}

struct NoPrinter : Printer {
    void Begin(std::string_view) override {}
    std::optional<ErrorKind> Send(std::string_view, bool) override { return std::nullopt; }
    void End() override {}
};

// Only its address matters here: the test compares handlers and raises no signal.
extern "C" void NoteWindowChange(int) {}

TEST(TerminalConsole, PutsBackTheWindowChangeHandlerItFound) {
    struct sigaction mine {}, before {}, during {}, after {};
    mine.sa_handler = NoteWindowChange;
    sigemptyset(&mine.sa_mask);
    // The handler found in `before` goes back at the end, so the test leaves SIGWINCH as it was.
    ASSERT_EQ(::sigaction(SIGWINCH, &mine, &before), 0);
    {
        // Declared before the console, so it is destroyed after it; the closing brace is what runs
        // the console's destructor.
        NoPrinter printer;
        TerminalConsole console(printer, nullptr, nullptr);
        ::sigaction(SIGWINCH, nullptr, &during);
        // Without this check the last comparison would also pass for a console that had not
        // touched the handler.
        EXPECT_NE(during.sa_handler, &NoteWindowChange);
    }
    ::sigaction(SIGWINCH, nullptr, &after);
    EXPECT_EQ(after.sa_handler, &NoteWindowChange);
    ::sigaction(SIGWINCH, &before, nullptr);
    // The console chose the locale and the character set for the whole process.
    std::setlocale(LC_ALL, "C");
    // Later tests in the same process then start from a known character set instead of the one the
    // environment selected.
    UseTerminalCharset(BuildTerminalCharset("UTF-8", {}));
}

} // namespace
} // namespace talvinor
