#pragma once
// Turns the Screen into terminal bytes. It remembers what the terminal was last sent, so a
// frame carries only the cells that changed, each drawn as its code page 437 glyph in the
// colours the palette gives its attributes. Rows that moved up or down as a block since the
// last frame are moved by the terminal itself, with a scroll region, where it has one.

#include "console/Console.h"
#include "console/EgaColour.h"
#include "console/Screen.h"
#include "console/TerminalCaps.h"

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
    explicit Renderer(ColourMode mode = ColourMode::TrueColour, const TerminalCaps& caps = {})
        : mode_(mode), caps_(caps) {}

    ColourMode Mode() const { return mode_; }
    const ReadyCaps& Caps() const { return caps_; }

    // Appends to `out` the bytes that bring the terminal from the last frame to `screen`,
    // and forgets the screen's touched ranges.
    void Render(Screen& screen, const Palette& palette, bool cursorVisible, std::string& out);

    // What the terminal shows is no longer known (start, resize, another program ran): the
    // next frame sends every cell.
    void Invalidate() { valid_ = false; }
    // The terminal's size: the screen sits at its top left; wider terminals change which
    // erases keep to the screen's 80 columns.
    void SetTerminalSize(int rows, int cols);

    // Where the terminal's cursor and colours stand between frames.
    struct Pen {
        uint32_t fg = 0, bg = 0; // RGB, a 256-colour index or an attribute, by mode
        bool blink = false;
        bool operator==(const Pen&) const = default;
    };
    struct TerminalState {
        int row = 0, col = 0; // 0: not known
        Pen pen;
        bool penKnown = false;
        int bgAttribute = -1; // the attribute whose background the pen has; -1: none of them
    };
    using Cells = std::array<std::array<Cell, Screen::Cols>, Screen::Rows>;
    // The columns of each row that may differ from the record; outside them it is the screen.
    using Spans = std::array<Screen::Touched, Screen::Rows>;
    using GlyphLengths = std::array<uint8_t, 256>;

private:
    struct Scroll {
        int top = 0, bottom = 0, lines = 0; // lines > 0: the rows move up
        bool sure = false; // it saves so much by the estimate that the frame without it is not built
    };
    using RowHashes = std::array<uint64_t, Screen::Rows>;
    // The hashes of how the touched rows look; the others keep theirs.
    void HashTouchedRows(const Screen& screen, const Spans& spans, RowHashes& hashes) const;
    Scroll ChooseScroll(const Screen& screen, const Spans& spans, const RowHashes& want) const;
    void SendScroll(const Scroll& scroll, Cells& record, TerminalState& state, std::string& out) const;
    void SendCells(const Screen& screen, const Cells& record, const Spans& spans, TerminalState& state,
                   std::string& out) const;

    ColourMode mode_;
    ReadyCaps caps_;
    bool valid_ = false;
    Cells sent_{};
    RowHashes sentHashes_{}; // of sent_, where the terminal can scroll
    Palette palette_{};
    std::array<Pen, 256> pens_{}; // by attribute pair, under palette_
    GlyphLengths glyphBytes_{};   // what each byte's glyph costs to send
    TerminalState state_;
    int cursorShown_ = -1; // -1: not known
};

// The xterm 256-colour index nearest to a display colour (0-63), from the colour cube and
// the grey ramp (16-255), whose RGB values every such terminal agrees on.
uint8_t Nearest256(int displayColour);
// The RGB of an index of that cube or ramp.
Rgb Xterm256Rgb(int index);

} // namespace talvinor
