// The part of the terminal console that needs no terminal: how it reads the terminal's colours.

#include "console/TerminalConsole.h"

#include <gtest/gtest.h>

namespace talvinor {
namespace {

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
    for (const auto& c : cases)
        EXPECT_EQ(DetectColourMode(c.term, c.colorterm, c.haveEntry, c.colours, c.rgb), c.mode)
            << (c.term ? c.term : "(unset)") << " / " << (c.colorterm ? c.colorterm : "(unset)");
}

} // namespace
} // namespace talvinor
