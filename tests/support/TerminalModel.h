#pragma once
// A terminal that plays the renderer's bytes: libvterm's parser and state (cursor, pen,
// margins, scrolls, erases) over a grid of cells of its own, so that a test chooses how
// erases and scrolled-in lines are coloured: in the pen's background (a terminal with bce)
// or in the terminal's own (one without). VirtualTerminal, on libvterm's screen layer, always
// erases in the pen's colour, so it cannot stand for a terminal without bce. Header only, for
// the renderer's tests and its fuzz target.

#include "console/EgaColour.h"
#include "console/Renderer.h"

#include <string_view>
#include <vector>

extern "C" {
#include <vterm.h>
}

namespace talvinor::test {

class TerminalModel {
public:
    struct Shown {
        char32_t ch = ' ';
        Rgb fg, bg;
        bool ownBackground = true; // the terminal's own background, no colour of ours
        bool blink = false;
    };

    explicit TerminalModel(bool bce, int rows = 25, int cols = 80)
        : bce_(bce), rows_(rows), cols_(cols), cells_(static_cast<size_t>(rows * cols)) {
        vt_ = vterm_new(rows, cols);
        vterm_set_utf8(vt_, 1);
        state_ = vterm_obtain_state(vt_);
        static const VTermStateCallbacks callbacks = {
            &TerminalModel::PutGlyph, nullptr, nullptr, &TerminalModel::MoveRect, &TerminalModel::Erase,
            nullptr, nullptr, &TerminalModel::Prop, nullptr, nullptr, nullptr};
        vterm_state_set_callbacks(state_, &callbacks, this);
        // The 16 colours as the text-mode colours, in the terminal's order.
        constexpr int Ega[16] = {0, 4, 2, 20, 1, 5, 3, 7, 56, 60, 58, 62, 57, 61, 59, 63};
        for (int i = 0; i < 16; ++i) {
            Rgb rgb = EgaRgb(Ega[i]);
            VTermColor c;
            vterm_color_rgb(&c, rgb.r, rgb.g, rgb.b);
            vterm_state_set_palette_color(state_, i, &c);
        }
        vterm_state_reset(state_, 1);
    }
    ~TerminalModel() { vterm_free(vt_); }
    TerminalModel(const TerminalModel&) = delete;
    TerminalModel& operator=(const TerminalModel&) = delete;

    void Play(std::string_view bytes) { vterm_input_write(vt_, bytes.data(), bytes.size()); }

    const Shown& At(int row, int col) const { return cells_[static_cast<size_t>((row - 1) * cols_ + col - 1)]; }
    VTermPos Cursor() const {
        VTermPos pos;
        vterm_state_get_cursorpos(state_, &pos);
        return pos;
    }
    bool cursorVisible = true;

    // Whether the scroll region is the whole terminal, found as a program would find it: a
    // line feed on the last row and a reverse index on the first must each move every row.
    // What the terminal shows is changed by it.
    bool RegionIsWhole() {
        wholeMoves_ = 0;
        Play("\x1b[" + std::to_string(rows_) + "H\n\x1b[H\x1bM");
        return wholeMoves_ == 2;
    }

    // The colour a cell of `mode` shows for an attribute.
    static Rgb Expected(ColourMode mode, const Palette& palette, int attribute) {
        switch (mode) {
        case ColourMode::TrueColour:
            return EgaRgb(palette[attribute]);
        case ColourMode::TwoFiftySix:
            return Xterm256Rgb(Nearest256(palette[attribute]));
        default:
            return EgaRgb(DefaultPalette[attribute]); // the palette cannot change here
        }
    }

    // The first cell that does not show what the screen holds, as text; empty when all do.
    // A blank's foreground and blink cannot be seen; without colours no colour can.
    std::string FirstDifference(const Screen& s, ColourMode mode, const Palette& palette) const;

private:
    Shown& Cell(int row0, int col0) { return cells_[static_cast<size_t>(row0 * cols_ + col0)]; }

    Rgb ToRgb(VTermColor c) const {
        if (VTERM_COLOR_IS_INDEXED(&c) && c.indexed.idx >= 16) return Xterm256Rgb(c.indexed.idx);
        vterm_state_convert_color_to_rgb(state_, &c);
        return {c.rgb.red, c.rgb.green, c.rgb.blue};
    }
    Shown InPen(char32_t ch) const {
        VTermValue fg, bg, blink;
        vterm_state_get_penattr(state_, VTERM_ATTR_FOREGROUND, &fg);
        vterm_state_get_penattr(state_, VTERM_ATTR_BACKGROUND, &bg);
        vterm_state_get_penattr(state_, VTERM_ATTR_BLINK, &blink);
        Shown s;
        s.ch = ch;
        s.fg = ToRgb(fg.color);
        s.ownBackground = VTERM_COLOR_IS_DEFAULT_BG(&bg.color);
        s.bg = s.ownBackground ? Rgb{} : ToRgb(bg.color);
        s.blink = blink.boolean != 0;
        return s;
    }

    static int PutGlyph(VTermGlyphInfo* info, VTermPos pos, void* user) {
        auto* t = static_cast<TerminalModel*>(user);
        t->Cell(pos.row, pos.col) = t->InPen(info->chars[0] == 0 ? U' ' : info->chars[0]);
        return 1;
    }
    static int MoveRect(VTermRect dest, VTermRect src, void* user) {
        auto* t = static_cast<TerminalModel*>(user);
        std::vector<Shown> copy = t->cells_;
        for (int r = 0; r < src.end_row - src.start_row; ++r)
            for (int c = 0; c < src.end_col - src.start_col; ++c)
                t->Cell(dest.start_row + r, dest.start_col + c) =
                    copy[static_cast<size_t>((src.start_row + r) * t->cols_ + src.start_col + c)];
        if (std::min(dest.start_row, src.start_row) == 0 && std::max(dest.end_row, src.end_row) == t->rows_ &&
            dest.start_col == 0 && dest.end_col == t->cols_)
            ++t->wholeMoves_;
        return 1;
    }
    static int Erase(VTermRect rect, int /*selective*/, void* user) {
        auto* t = static_cast<TerminalModel*>(user);
        Shown blank = t->InPen(U' ');
        if (!t->bce_) {
            blank.ownBackground = true;
            blank.bg = {};
        }
        for (int r = rect.start_row; r < rect.end_row; ++r)
            for (int c = rect.start_col; c < rect.end_col; ++c) t->Cell(r, c) = blank;
        return 1;
    }
    static int Prop(VTermProp prop, VTermValue* value, void* user) {
        if (prop == VTERM_PROP_CURSORVISIBLE) static_cast<TerminalModel*>(user)->cursorVisible = value->boolean != 0;
        return 1;
    }

    bool bce_;
    int rows_, cols_;
    std::vector<Shown> cells_;
    VTerm* vt_;
    VTermState* state_;
    int wholeMoves_ = 0;
};

} // namespace talvinor::test

#include "console/Cp437.h"

#include <sstream>

inline std::string talvinor::test::TerminalModel::FirstDifference(const Screen& s, ColourMode mode,
                                                                 const Palette& palette) const {
    for (int r = 1; r <= Screen::Rows; ++r) {
        for (int c = 1; c <= Screen::Cols; ++c) {
            const ::talvinor::Cell& cell = s.At(r, c);
            const Shown& shown = At(r, c);
            bool blank = cell.ch == 0 || cell.ch == ' ';
            char32_t want = blank ? U' ' : Cp437ToUnicode(cell.ch);
            bool ok = shown.ch == want;
            if (mode != ColourMode::None) {
                ok = ok && !shown.ownBackground && shown.bg == Expected(mode, palette, cell.bg & 7);
                if (!blank)
                    ok = ok && shown.fg == Expected(mode, palette, cell.fg & 15) &&
                         shown.blink == ((cell.fg & 16) != 0);
            }
            if (!ok) {
                std::ostringstream o;
                o << "row " << r << " col " << c << ": byte " << int(cell.ch) << " fg " << int(cell.fg) << " bg "
                  << int(cell.bg) << " shows U+" << std::hex << uint32_t(shown.ch) << std::dec << " fg "
                  << int(shown.fg.r) << "," << int(shown.fg.g) << "," << int(shown.fg.b) << " bg "
                  << (shown.ownBackground ? std::string("the terminal's own")
                                          : std::to_string(shown.bg.r) + "," + std::to_string(shown.bg.g) + "," +
                                                std::to_string(shown.bg.b))
                  << (shown.blink ? " blinking" : "");
                return o.str();
            }
        }
    }
    return {};
}
