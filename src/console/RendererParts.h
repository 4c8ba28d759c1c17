#pragma once
// The renderer's inner parts, shared by its cell writer (Renderer.cpp) and its scroll finder
// (RendererScroll.cpp): how a cell looks on the terminal in this colour mode, what each pen
// change and cursor move costs, and sending them.

#include "console/Renderer.h"
#include "console/TerminalCharset.h"

#include <array>
#include <string>

namespace talvinor::render {

using Pen = Renderer::Pen;
using TerminalState = Renderer::TerminalState;
using Cells = Renderer::Cells;
using Spans = Renderer::Spans;

// A cell whose content on the terminal is not known; it looks like no cell of any screen.
constexpr Cell UnknownCell{0, 0xFF, 0xFF};
// The pen's background after SGR 49: the terminal's own, none of the palette's.
constexpr uint32_t DefaultBackground = 0xFFFFFFFFu;

// The pen of every attribute pair, blinking or not, under one palette: (fg & 31) * 8 + bg.
using PenTable = std::array<Pen, 256>;
PenTable PensOf(ColourMode mode, const Palette& palette);

// TerminalGlyphBytes of every byte, looked up at each full repaint rather than once a cell.
using GlyphLengths = Renderer::GlyphLengths;
GlyphLengths GlyphLengthTable();

struct Frame {
    ColourMode mode;
    const ReadyCaps& caps;
    const PenTable& pens;
    const GlyphLengths& glyphBytes;

    int Bytes(uint8_t ch) const { return glyphBytes[ch]; }

    Pen PenOf(const Cell& cell) const { return pens[((cell.fg & 31u) << 3) | (cell.bg & 7u)]; }
    // The terminal showing `have` shows `want` too: same glyph in the same colours, where a
    // blank's foreground and blink are invisible and, without colours, so is every colour.
    bool Looks(const Cell& have, const Cell& want) const {
        if (have.fg == UnknownCell.fg) return false;
        bool blanks = IsBlankGlyph(have.ch) && IsBlankGlyph(want.ch);
        if (mode == ColourMode::None) return blanks || have.ch == want.ch;
        if (blanks) return have.bg == want.bg;
        return have == want;
    }
    // `want` is drawn right with the pen.
    bool Fits(const TerminalState& state, const Cell& want) const {
        if (!state.penKnown) return false;
        Pen pen = PenOf(want);
        if (IsBlankGlyph(want.ch)) return pen.bg == state.pen.bg;
        return pen == state.pen;
    }
    // Erases, and lines a scroll brings in, are blank in the pen's background.
    bool ErasesInPen() const { return caps.bce || mode == ColourMode::None; }
    bool ExactWidth() const { return caps.cols == Screen::Cols; }

    void SetPen(TerminalState& state, const Pen& pen, int bgAttribute, std::string& out) const;
    size_t PenBytes(const TerminalState& state, const Pen& pen) const;

    // The cheapest way to put the cursor at row, col (1-based): a jump, a relative move, or
    // cells of `screen` drawn again in the pen in force.
    size_t MoveBytes(const TerminalState& state, int row, int col, const Screen& screen) const;
    void MoveTo(TerminalState& state, int row, int col, const Screen& screen, std::string& out) const;
};

void AppendNumber(std::string& out, uint32_t n);
size_t Digits(uint32_t n);

} // namespace talvinor::render
