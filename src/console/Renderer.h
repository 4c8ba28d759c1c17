#pragma once
// Turns the Screen into terminal bytes. It remembers what the terminal was last sent, so a
// frame carries only the cells that changed, each drawn as its code page 437 glyph in the
// colours the palette gives its attributes.

#include "console/Console.h"
#include "console/EgaColour.h"
#include "console/Screen.h"

#include <array>
#include <cstdint>
#include <string>

namespace talvinor {

enum class ColourMode {
    None,        // no colours at all
    Sixteen,     // the attribute straight to the 16 ANSI colours; the palette cannot change
    TwoFiftySix, // the nearest of the xterm 256 colours to each display colour
    TrueColour,  // each display colour as 24-bit RGB
};

class Renderer {
public:
    explicit Renderer(ColourMode mode = ColourMode::TrueColour) : mode_(mode) {}

    ColourMode Mode() const { return mode_; }

    // Appends to `out` the bytes that bring the terminal from the last frame to `screen`,
    // and forgets the screen's touched ranges.
    void Render(Screen& screen, const Palette& palette, bool cursorVisible, std::string& out);

    // What the terminal shows is no longer known (start, resize, another program ran): the
    // next frame sends every cell.
    void Invalidate() { valid_ = false; }

private:
    struct Pen {
        uint32_t fg = 0, bg = 0; // RGB, a 256-colour index or an attribute, by mode
        bool blink = false;
        bool operator==(const Pen&) const = default;
    };
    Pen PenOf(const Cell& cell) const;
    void SetPen(const Pen& pen, std::string& out);
    void MoveTo(int row, int col, std::string& out);
    void Draw(int row, int col, const Cell& cell, std::string& out);

    ColourMode mode_;
    bool valid_ = false;
    std::array<std::array<Cell, Screen::Cols>, Screen::Rows> sent_{};
    Palette palette_{};
    Pen pen_{};
    bool penKnown_ = false;
    int row_ = 0, col_ = 0; // where the terminal's cursor is; 0: not known
    int cursorShown_ = -1;  // -1: not known
};

// The xterm 256-colour index nearest to a display colour (0-63), from the colour cube and
// the grey ramp (16-255), whose RGB values every such terminal agrees on.
uint8_t Nearest256(int displayColour);
// The RGB of an index of that cube or ramp.
Rgb Xterm256Rgb(int index);

} // namespace talvinor
