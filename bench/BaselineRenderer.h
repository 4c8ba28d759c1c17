#pragma once
// The renderer as it stood before it learnt scroll regions, kept unchanged so that the
// benchmarks set its bytes beside today's in one run. Nothing but the benchmarks uses it.

#include "console/Console.h"
#include "console/EgaColour.h"
#include "console/Renderer.h"
#include "console/Screen.h"

#include <array>
#include <cstdint>
#include <string>

namespace talvinor::baseline {

class BaselineRenderer {
public:
    explicit BaselineRenderer(ColourMode mode = ColourMode::TrueColour) : mode_(mode) {}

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

} // namespace talvinor::baseline
