/*
 * Writes to a string the bytes that turn the terminal's last frame into the present screen. Render
 * passes each changed cell to Draw, which moves the cursor, sets the pen, appends the glyph and
 * records the cell in sent_. That record, the pen and the cursor position carry over between
 * frames, so the output must reach the terminal whole and in order.
 */
#include "BaselineRenderer.h"

#include "console/Cp437.h"
#include "console/EgaColour.h"

#include <algorithm>
#include <charconv>

namespace talvinor::baseline {

namespace {

// The bytes have no terminating zero, so length must go with them.
struct Glyph {
    char bytes[4];
    uint8_t length;
};

// Every byte's glyph in UTF-8, worked out once: drawing a cell is then a copy.
const std::array<Glyph, 256>& GlyphTable() {
    static const auto table = [] {
        std::array<Glyph, 256> t{};
        for (int b = 0; b < 256; ++b) {
            std::string utf8 = Cp437ToUtf8(std::string(1, static_cast<char>(b)));
            for (size_t i = 0; i < utf8.size(); ++i) t[b].bytes[i] = utf8[i];
            t[b].length = static_cast<uint8_t>(utf8.size());
        }
        return t;
    }();
    return table;
}

void AppendNumber(std::string& out, uint32_t n) {
    char digits[12];
    auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    out.append(digits, end);
}

// The old screen's colour order (blue before red) against the terminal's (red before blue).
constexpr uint8_t AnsiOf[8] = {0, 4, 2, 6, 1, 5, 3, 7};

uint32_t Packed(Rgb c) { return (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b; }

} // namespace

// Bit 16 of fg is blink and the low four bits the colour: fg 20 is colour 4, blinking. In mode
// None every cell gets the same pen, so pens never differ there.
BaselineRenderer::Pen BaselineRenderer::PenOf(const Cell& cell) const {
    int fg = cell.fg & 15;
    int bg = cell.bg & 7;
    bool blink = (cell.fg & 16) != 0;
    switch (mode_) {
    case ColourMode::TrueColour:
        return {Packed(EgaRgb(palette_[fg])), Packed(EgaRgb(palette_[bg])), blink};
    case ColourMode::TwoFiftySix:
        return {Nearest256(palette_[fg]), Nearest256(palette_[bg]), blink};
    case ColourMode::Sixteen:
        return {static_cast<uint32_t>(fg), static_cast<uint32_t>(bg), blink};
    case ColourMode::None:
        break;
    }
    return {};
}

void BaselineRenderer::SetPen(const Pen& pen, std::string& out) {
    if (penKnown_ && pen == pen_) return;
    bool all = !penKnown_;
    Pen old = pen_;
    pen_ = pen;
    penKnown_ = true;
    if (mode_ == ColourMode::None) return; // the reset at the start of the frame holds
    // Only what differs from the pen in force is said, in one sequence.
    out += "\x1b[";
    bool first = true;
    auto part = [&]() -> std::string& {
        if (!first) out += ';';
        first = false;
        return out;
    };
    auto colour = [&](bool background, uint32_t value) {
        std::string& o = part();
        if (mode_ == ColourMode::TrueColour) {
            o += background ? "48;2;" : "38;2;";
            AppendNumber(o, value >> 16);
            o += ';';
            AppendNumber(o, (value >> 8) & 0xFF);
            o += ';';
            AppendNumber(o, value & 0xFF);
        } else if (mode_ == ColourMode::TwoFiftySix) {
            o += background ? "48;5;" : "38;5;";
            AppendNumber(o, value);
        } else {
            // Foreground 12 gives 90 + AnsiOf[4] = 91; background 1 gives 40 + AnsiOf[1] = 44.
            uint32_t base = background ? 40 : (value >= 8 ? 90 : 30);
            AppendNumber(o, base + AnsiOf[value & 7]);
        }
    };
    // The reset must come first, as it would undo the colours set before it. It also ends blink,
    // so 25 is needed only when the old pen is known.
    if (all) part() += '0';
    if (all || pen.fg != old.fg) colour(false, pen.fg);
    if (all || pen.bg != old.bg) colour(true, pen.bg);
    if (pen.blink && (all || !old.blink)) part() += '5';
    if (!pen.blink && !all && old.blink) part() += "25";
    out += 'm';
}

void BaselineRenderer::MoveTo(int row, int col, std::string& out) {
    if (row_ == row && col_ == col) return;
    if (row_ == row && col_ > 0 && col > col_) {
        int gap = col - col_;
        // Cells the terminal already shows, in the pen in force, cost less drawn again than a move.
        int bytes = 0;
        bool samePen = true;
        // Redrawing works only if every skipped cell has the pen in force. A gap of three one-byte
        // glyphs costs 3 bytes against 4 for a move; two three-byte glyphs cost 6, so the move is
        // sent.
        for (int c = col_; c < col && samePen; ++c) {
            samePen = PenOf(sent_[row - 1][c - 1]) == pen_;
            bytes += GlyphTable()[sent_[row - 1][c - 1].ch].length;
        }
        if (penKnown_ && samePen && bytes <= (gap == 1 ? 3 : 4)) {
            for (int c = col_; c < col; ++c) {
                const Glyph& g = GlyphTable()[sent_[row - 1][c - 1].ch];
                out.append(g.bytes, g.length);
            }
        } else {
            out += "\x1b[";
            if (gap > 1) AppendNumber(out, static_cast<uint32_t>(gap));
            out += 'C';
        }
    } else {
        out += "\x1b[";
        AppendNumber(out, static_cast<uint32_t>(row));
        out += ';';
        AppendNumber(out, static_cast<uint32_t>(col));
        out += 'H';
    }
    row_ = row;
    col_ = col;
}

void BaselineRenderer::Draw(int row, int col, const Cell& cell, std::string& out) {
    // The move comes before the pen, because MoveTo may redraw skipped cells in the pen still in
    // force.
    MoveTo(row, col, out);
    SetPen(PenOf(cell), out);
    const Glyph& g = GlyphTable()[cell.ch];
    out.append(g.bytes, g.length);
    sent_[row - 1][col - 1] = cell;
    // After the last column the terminal waits to wrap; where it would go next is not ours to guess.
    col_ = col < Screen::Cols ? col + 1 : 0;
    if (col_ == 0) row_ = 0;
}

void BaselineRenderer::Render(Screen& screen, const Palette& palette, bool cursorVisible, std::string& out) {
    // A new palette changes the colours of cells that compare equal, so the whole screen is sent.
    bool all = !valid_ || palette != palette_;
    if (all) {
        palette_ = palette;
        valid_ = true;
        penKnown_ = false;
        if (mode_ == ColourMode::None) out += "\x1b[0m";
    }
    // Marks the place after any reset, so that a reset alone does not count as drawing.
    size_t body = out.size();
    const auto& touched = screen.TouchedRows();
    for (int row = 1; row <= Screen::Rows; ++row) {
        int from = all ? 1 : touched[row - 1].min;
        int to = all ? Screen::Cols : touched[row - 1].max;
        const auto& sentRow = sent_[row - 1];
        for (int col = from; col <= to; ++col) {
            const Cell& cell = screen.At(row, col);
            // A touched cell may hold what was already sent; it costs nothing.
            if (!all && sentRow[col - 1] == cell) continue;
            Draw(row, col, cell, out);
        }
    }
    screen.ClearTouched();
    // A cursor column past the last is held at the last.
    MoveTo(screen.CursorRow(), std::min(screen.CursorCol(), Screen::Cols), out);

    // A cursor that shows must not be seen running over the screen while it is drawn.
    if (out.size() > body && cursorShown_ != 0) {
        out.insert(body, "\x1b[?25l");
        cursorShown_ = 0;
    }
    // After any drawing cursorShown_ is 0, so only a visible cursor needs bytes; the hide is for
    // frames that drew nothing.
    if (cursorVisible != (cursorShown_ == 1)) {
        out += cursorVisible ? "\x1b[?25h" : "\x1b[?25l";
        cursorShown_ = cursorVisible ? 1 : 0;
    }
}

} // namespace talvinor::baseline
