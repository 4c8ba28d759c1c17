/*
 * Turns the difference between the wanted screen and the record of what the terminal shows into as
 * few bytes as it can find. Changed cells are gathered into runs of one pen; the runs are written
 * out both in reading order and grouped by pen, and the shorter output is kept. A scroll may be
 * tried before that. Throughout, a TerminalState follows the terminal's cursor and pen, and each
 * move, pen change and erase is priced against it, so whatever is sent must also be entered there.
 * Trial frames work on copies of the state, and only the winner's is kept.
 */
#include "console/Renderer.h"

#include "console/EgaColour.h"
#include "console/RendererParts.h"
#include "console/TerminalCharset.h"

#include <algorithm>
#include <charconv>
#include <vector>

namespace talvinor {

namespace render {

// Twelve characters hold the longest 32-bit number, which has ten digits, so the conversion cannot
// run out of room.
void AppendNumber(std::string& out, uint32_t n) {
    char digits[12];
    auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    out.append(digits, end);
}

size_t Digits(uint32_t n) {
    size_t d = 1;
    while (n >= 10) {
        n /= 10;
        ++d;
    }
    return d;
}

namespace {

// The old screen's colour order (blue before red) against the terminal's (red before blue).
constexpr uint8_t AnsiOf[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Red is in the top byte, then green, then blue; SetPen takes the value apart in the same order.
uint32_t Packed(Rgb c) { return (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b; }

// A relative move's parameter is left out when it is 1.
size_t RelativeBytes(int n) { return n == 1 ? 3 : 3 + Digits(static_cast<uint32_t>(n)); }
// Must count exactly what the Jump case of MoveTo writes: row 12, column 40 takes 8 bytes, while
// row 1, column 1 takes 3, because a 1 is left out, and for the column its semicolon too.
size_t CupBytes(int row, int col) {
    return 3 + (row == 1 ? 0 : Digits(static_cast<uint32_t>(row))) +
           (col == 1 ? 0 : 1 + Digits(static_cast<uint32_t>(col)));
}
size_t AbsoluteBytes(int n) { return n == 1 ? 3 : 3 + Digits(static_cast<uint32_t>(n)); }

// A parameter equal to `omitted` is not written, since the terminal takes that value by default.
void AppendCsi(std::string& out, int n, int omitted, char final) {
    out += "\x1b[";
    if (n != omitted) AppendNumber(out, static_cast<uint32_t>(n));
    out += final;
}

enum class MoveKind { None, Jump, Right, Left, Down, Up, Column, Row, Redraw };

struct Move {
    MoveKind kind = MoveKind::Jump;
    size_t bytes = 0;
};

constexpr int LongestRedraw = 8; // cells; beyond this a move is always shorter

} // namespace

// Holds byte counts, not widths on the screen: one cell may take several bytes.
GlyphLengths GlyphLengthTable() {
    GlyphLengths t{};
    for (int b = 0; b < 256; ++b)
        t[static_cast<size_t>(b)] = static_cast<uint8_t>(TerminalGlyphBytes(static_cast<uint8_t>(b)));
    return t;
}

// The index is fg * 8 + bg, where bit 16 of fg means blinking: fg 30 on bg 4 is entry 244, colour
// 14 blinking. Without colours every entry stays at its default, so all pens compare equal and no
// pen change splits a run.
PenTable PensOf(ColourMode mode, const Palette& palette) {
    PenTable table{};
    for (int fg = 0; fg < 32; ++fg) {
        for (int bg = 0; bg < 8; ++bg) {
            bool blink = (fg & 16) != 0;
            Pen& pen = table[static_cast<size_t>(fg * 8 + bg)];
            switch (mode) {
            case ColourMode::TrueColour:
                pen = {Packed(EgaRgb(palette[fg & 15])), Packed(EgaRgb(palette[bg])), blink};
                break;
            case ColourMode::TwoFiftySix:
                pen = {Nearest256(palette[fg & 15]), Nearest256(palette[bg]), blink};
                break;
            case ColourMode::Sixteen:
                pen = {static_cast<uint32_t>(fg & 15), static_cast<uint32_t>(bg), blink};
                break;
            case ColourMode::None:
                break;
            }
        }
    }
    return table;
}

// Enters the new pen in `state` even when nothing needs sending, so the caller's state and the
// terminal stay in step.
void Frame::SetPen(TerminalState& state, const Pen& pen, int bgAttribute, std::string& out) const {
    if (state.penKnown && pen == state.pen) {
        state.bgAttribute = bgAttribute;
        return;
    }
    // With the pen unknown there is nothing to compare against, so the sequence starts with a
    // reset and names both colours.
    bool all = !state.penKnown;
    Pen old = state.pen;
    state.pen = pen;
    state.penKnown = true;
    state.bgAttribute = bgAttribute;
    if (mode == ColourMode::None) return; // the reset at the start of the frame holds
    // Only what differs from the pen in force is said, in one sequence.
    out += "\x1b[";
    bool first = true;
    // Puts a semicolon before every parameter but the first.
    auto part = [&]() -> std::string& {
        if (!first) out += ';';
        first = false;
        return out;
    };
    auto colour = [&](bool background, uint32_t value) {
        std::string& o = part();
        if (mode == ColourMode::TrueColour) {
            o += background ? "48;2;" : "38;2;";
            AppendNumber(o, value >> 16);
            o += ';';
            AppendNumber(o, (value >> 8) & 0xFF);
            o += ';';
            AppendNumber(o, value & 0xFF);
        } else if (mode == ColourMode::TwoFiftySix) {
            o += background ? "48;5;" : "38;5;";
            AppendNumber(o, value);
        } else {
            // Foregrounds from 8 up use the bright range: 12 gives 90 + 1 = 91, while background 4
            // gives 40 + 1 = 41.
            uint32_t base = background ? 40 : (value >= 8 ? 90 : 30);
            AppendNumber(o, base + AnsiOf[value & 7]);
        }
    };
    if (all) part() += '0';
    if (all || pen.fg != old.fg) colour(false, pen.fg);
    if (all || pen.bg != old.bg) colour(true, pen.bg);
    if (pen.blink && (all || !old.blink)) part() += '5';
    // After a reset blinking is already off, so this is needed only when the old pen is known to
    // blink.
    if (!pen.blink && !all && old.blink) part() += "25";
    out += 'm';
}

// Measures by running SetPen on a copy of the state, so the price cannot drift from what is really
// sent. The scratch string is kept between calls to save allocations.
size_t Frame::PenBytes(const TerminalState& state, const Pen& pen) const {
    if (state.penKnown && pen == state.pen) return 0;
    thread_local std::string scratch;
    scratch.clear();
    TerminalState copy = state;
    SetPen(copy, pen, -1, scratch);
    return scratch.size();
}

namespace {

// Starts from the absolute jump, which works from anywhere, and replaces it only with something
// strictly shorter. From column 10 to 12 of row 5 the jump costs 7 bytes, the relative move 4, and
// drawing two one-byte cells again 2.
Move BestMove(const Frame& f, const TerminalState& s, int row, int col, const Screen& screen) {
    if (s.row == row && s.col == col) return {MoveKind::None, 0};
    Move best{MoveKind::Jump, CupBytes(row, col)};
    // A zero row or column means the cursor's place is not known, which rules out every relative
    // move.
    if (s.row == 0 || s.col == 0) return best;
    auto consider = [&best](MoveKind kind, size_t bytes) {
        if (bytes < best.bytes) best = {kind, bytes};
    };
    if (s.row == row) {
        if (col > s.col)
            consider(MoveKind::Right, RelativeBytes(col - s.col));
        else
            consider(MoveKind::Left, RelativeBytes(s.col - col));
        if (f.caps.hpa.Present()) consider(MoveKind::Column, AbsoluteBytes(col));
        if (col > s.col && col - s.col <= LongestRedraw) {
            // Cells drawn again in the pen in force cost their glyphs and nothing else.
            size_t bytes = 0;
            bool fits = true;
            for (int c = s.col; c < col && fits; ++c) {
                // The cells come from the wanted screen, so passing over one that has not been
                // sent yet already writes its final content.
                fits = f.Fits(s, screen.At(row, c));
                bytes += static_cast<size_t>(f.Bytes(screen.At(row, c).ch));
            }
            if (fits) consider(MoveKind::Redraw, bytes);
        }
    } else if (s.col == col) {
        consider(row > s.row ? MoveKind::Down : MoveKind::Up, RelativeBytes(std::abs(row - s.row)));
        if (f.caps.vpa.Present()) consider(MoveKind::Row, AbsoluteBytes(row));
    }
    return best;
}

} // namespace

size_t Frame::MoveBytes(const TerminalState& state, int row, int col, const Screen& screen) const {
    return BestMove(*this, state, row, col, screen).bytes;
}

// Chooses through the same BestMove as MoveBytes, so a move costs what it was priced at as long as
// the state is the same.
void Frame::MoveTo(TerminalState& s, int row, int col, const Screen& screen, std::string& out) const {
    Move move = BestMove(*this, s, row, col, screen);
    switch (move.kind) {
    case MoveKind::None:
        return;
    case MoveKind::Jump:
        out += "\x1b[";
        if (row != 1) AppendNumber(out, static_cast<uint32_t>(row));
        if (col != 1) {
            out += ';';
            AppendNumber(out, static_cast<uint32_t>(col));
        }
        out += 'H';
        break;
    case MoveKind::Right:
        AppendCsi(out, col - s.col, 1, 'C');
        break;
    case MoveKind::Left:
        AppendCsi(out, s.col - col, 1, 'D');
        break;
    case MoveKind::Down:
        AppendCsi(out, row - s.row, 1, 'B');
        break;
    case MoveKind::Up:
        AppendCsi(out, s.row - row, 1, 'A');
        break;
    case MoveKind::Column:
        AppendCsi(out, col, 1, 'G');
        break;
    case MoveKind::Row:
        AppendCsi(out, row, 1, 'd');
        break;
    case MoveKind::Redraw:
        // Stops one cell short of the target, so it never writes the last column and the cursor's
        // place stays known.
        for (int c = s.col; c < col; ++c) AppendTerminalGlyph(out, screen.At(row, c).ch);
        break;
    }
    s.row = row;
    s.col = col;
}

namespace {

// Changed cells next to each other that one pen draws: a blank fits any pen of its background.
struct Run {
    // Columns count from 1, and `to` is the last cell of the run, not the one after it.
    int row, from, to;
    Pen pen;
    int bgAttribute;
    bool blanksOnly;
};

// Looks only inside each row's span, so a change outside the spans is not sent. `open` points into
// the vector and is set again after each push_back, because growth may move the runs.
std::vector<Run> ChangedRuns(const Frame& f, const Screen& screen, const Cells& record, const Spans& spans) {
    std::vector<Run> runs;
    runs.reserve(64);
    for (int row = 1; row <= Screen::Rows; ++row) {
        const auto& have = record[row - 1];
        Run* open = nullptr;
        for (int col = spans[row - 1].min; col <= spans[row - 1].max; ++col) {
            const Cell& want = screen.At(row, col);
            // A cell that already looks right ends the run; getting past it is left to MoveTo,
            // which may draw it again if that is cheapest.
            if (f.Looks(have[col - 1], want)) {
                open = nullptr;
                continue;
            }
            Pen pen = f.PenOf(want);
            bool blank = IsBlankGlyph(want.ch);
            if (open != nullptr) {
                // A run of blanks has only its background settled, so the first glyph on that
                // background gives the whole run its pen.
                if (open->blanksOnly && open->pen.bg == pen.bg) {
                    if (!blank) {
                        open->pen = pen;
                        open->blanksOnly = false;
                    }
                    open->to = col;
                    continue;
                }
                if (!open->blanksOnly && (pen == open->pen || (blank && pen.bg == open->pen.bg))) {
                    open->to = col;
                    continue;
                }
            }
            runs.push_back({row, col, col, pen, want.bg & 7, blank});
            open = &runs.back();
        }
    }
    return runs;
}

// The runs in reading order, or by pen: each pen set once and every run it draws sent, the
// pen in force first. Which is shorter depends on what a pen change costs in this mode.
std::vector<const Run*> ByPen(const std::vector<Run>& runs, const TerminalState& state) {
    // The list holds each pen once, with the pen in force at the front so that its runs go out
    // before any pen change. Runs of blanks add no pen of their own.
    std::vector<Pen> pens;
    if (state.penKnown) pens.push_back(state.pen);
    for (const Run& r : runs)
        if (!r.blanksOnly && std::find(pens.begin(), pens.end(), r.pen) == pens.end()) pens.push_back(r.pen);
    // Blanks join the first pen with their background, whatever its foreground; if there is none
    // they go into a last group after all the pens.
    auto group = [&](const Run& r) {
        for (size_t i = 0; i < pens.size(); ++i)
            if (r.blanksOnly ? pens[i].bg == r.pen.bg : pens[i] == r.pen) return i;
        return pens.size();
    };
    std::vector<std::pair<size_t, const Run*>> keyed;
    keyed.reserve(runs.size());
    for (const Run& r : runs) keyed.emplace_back(group(r), &r);
    // The sort must be stable, so that runs of one pen stay in reading order and the moves between
    // them stay short.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<const Run*> order;
    order.reserve(keyed.size());
    for (const auto& k : keyed) order.push_back(k.second);
    return order;
}

struct Target {
    int row, col;
};

// `next` is where the cursor has to go after this run; it is used only to price an erase at the
// end of the run.
void SendRun(const Frame& f, const Run& run, Target next, const Screen& screen, TerminalState& s,
             std::string& out) {
    // The move comes before the pen change because it may draw cells again, and those were checked
    // against the pen still in force.
    f.MoveTo(s, run.row, run.from, screen, out);
    const Cell& first = screen.At(run.row, run.from);
    if (run.blanksOnly) {
        if (!(s.penKnown && s.pen.bg == run.pen.bg)) {
            // Only the background matters for blanks, so the foreground and blinking in force are
            // kept and need no bytes.
            Pen pen = s.penKnown ? Pen{s.pen.fg, run.pen.bg, s.pen.blink} : f.PenOf(first);
            f.SetPen(s, pen, run.bgAttribute, out);
        }
    } else {
        f.SetPen(s, run.pen, run.bgAttribute, out);
    }
    // An erased cell must come out in the pen's background, and erasing to the end of the line is
    // used only when the terminal is exactly as wide as the screen.
    bool erases = f.ErasesInPen() && (f.caps.ech.Present() || (!f.caps.el.empty() && f.ExactWidth()));
    int col = run.from;
    while (col <= run.to) {
        const Cell& cell = screen.At(run.row, col);
        if (erases && IsBlankGlyph(cell.ch)) {
            int end = col;
            while (end < run.to && IsBlankGlyph(screen.At(run.row, end + 1).ch)) ++end;
            int count = end - col + 1;
            size_t erase = SIZE_MAX;
            bool line = end == Screen::Cols && !f.caps.el.empty() && f.ExactWidth();
            if (count >= 3) {
                if (line) erase = f.caps.el.size();
                if (f.caps.ech.Present()) erase = std::min(erase, f.caps.ech.Length(count));
            }
            if (count >= 3 && erase != SIZE_MAX) {
                // Erasing leaves the cursor at the first blank while spaces carry it past the
                // last, so each way is priced together with the move to the next place to draw.
                // For 20 blanks within a row, a 5-byte erase and a 5-byte move beat 20 spaces.
                Target after = end < run.to ? Target{run.row, end + 1} : next;
                TerminalState spaced = s;
                // Spaces written through the last column leave the cursor's place unknown, shown
                // as 0, so the move after them is priced as a full jump.
                spaced.col = end < Screen::Cols ? end + 1 : 0;
                if (spaced.col == 0) spaced.row = 0;
                size_t bySpaces = static_cast<size_t>(count);
                size_t byErase = erase;
                if (after.row != 0) {
                    bySpaces += f.MoveBytes(spaced, after.row, after.col, screen);
                    byErase += f.MoveBytes(s, after.row, after.col, screen);
                }
                if (byErase < bySpaces) {
                    // Takes the same erase that gave the smaller price above; on a tie the
                    // end-of-line form wins.
                    if (line && (!f.caps.ech.Present() || f.caps.el.size() <= f.caps.ech.Length(count)))
                        out += f.caps.el;
                    else
                        f.caps.ech.Append(out, count);
                    col = end + 1;
                    // The state still has the cursor at the first blank, so the rest of the run
                    // needs a real move; at the end of the run the next move is left to the
                    // caller.
                    if (col <= run.to) f.MoveTo(s, run.row, col, screen, out);
                    continue;
                }
            }
        }
        AppendTerminalGlyph(out, cell.ch);
        // After the last column the terminal waits to wrap; where it would go next is not ours to guess.
        s.col = col < Screen::Cols ? col + 1 : 0;
        if (s.col == 0) s.row = 0;
        ++col;
    }
}

// The start of the following run, or the final cursor place after the last one, is passed ahead so
// that erases are priced with the move they cause.
void SendInOrder(const Frame& f, const std::vector<const Run*>& order, Target cursor, const Screen& screen,
                 TerminalState& s, std::string& out) {
    for (size_t i = 0; i < order.size(); ++i) {
        Target next = i + 1 < order.size() ? Target{order[i + 1]->row, order[i + 1]->from} : cursor;
        SendRun(f, *order[i], next, screen, s, out);
    }
    f.MoveTo(s, cursor.row, cursor.col, screen, out);
}

} // namespace

} // namespace render

using namespace render;

// Takes 16 to 255 only; a lower index could reach before the start of Levels. From 232 up are
// greys, so 232 is 8 in each part; below that is a 6 by 6 by 6 cube, where 196 gives i = 180 and
// so 255, 0, 0.
Rgb Xterm256Rgb(int index) {
    if (index >= 232) {
        auto v = static_cast<uint8_t>(8 + 10 * (index - 232));
        return {v, v, v};
    }
    constexpr uint8_t Levels[6] = {0, 95, 135, 175, 215, 255};
    int i = index - 16;
    return {Levels[i / 36], Levels[(i / 6) % 6], Levels[i % 6]};
}

// The table is worked out once, on the first call, by the smallest sum of squared differences; on
// a tie the lower index stays. Colours 0 to 15 are left out of the search because terminals let
// users change them.
uint8_t Nearest256(int displayColour) {
    static const auto table = [] {
        std::array<uint8_t, 64> t{};
        for (int colour = 0; colour < 64; ++colour) {
            Rgb want = EgaRgb(colour);
            int best = 16;
            long bestDistance = -1;
            for (int index = 16; index < 256; ++index) {
                Rgb have = Xterm256Rgb(index);
                long dr = have.r - want.r, dg = have.g - want.g, db = have.b - want.b;
                long distance = dr * dr + dg * dg + db * db;
                if (bestDistance < 0 || distance < bestDistance) {
                    bestDistance = distance;
                    best = index;
                }
            }
            t[colour] = static_cast<uint8_t>(best);
        }
        return t;
    }();
    return table[displayColour & 63];
}

// A new size makes the next Render draw everything again; an unchanged one returns early and so
// costs no redraw.
void Renderer::SetTerminalSize(int rows, int cols) {
    if (rows == caps_.rows && cols == caps_.cols) return;
    caps_.rows = rows;
    caps_.cols = cols;
    valid_ = false;
}

// Both orders start from the same state and draw the same runs, so either result is complete;
// reading order wins a tie. The order lists hold pointers into `runs`, which must not change while
// they are in use.
void Renderer::SendCells(const Screen& screen, const Cells& record, const Spans& spans, TerminalState& state,
                         std::string& out) const {
    Frame f{mode_, caps_, pens_, glyphBytes_};
    std::vector<Run> runs = ChangedRuns(f, screen, record, spans);
    // The screen's cursor may stand past the last column, where no move can put the terminal's, so
    // it is held at the last one.
    Target cursor{screen.CursorRow(), std::min(screen.CursorCol(), Screen::Cols)};
    std::vector<const Run*> reading;
    reading.reserve(runs.size());
    for (const Run& r : runs) reading.push_back(&r);
    TerminalState byReading = state;
    std::string first;
    first.reserve(2048);
    SendInOrder(f, reading, cursor, screen, byReading, first);
    TerminalState byPen = state;
    std::string second;
    second.reserve(2048);
    SendInOrder(f, ByPen(runs, state), cursor, screen, byPen, second);
    if (second.size() < first.size()) {
        out += second;
        state = byPen;
    } else {
        out += first;
        state = byReading;
    }
}

void Renderer::Render(Screen& screen, const Palette& palette, bool cursorVisible, std::string& out) {
    // A new palette changes how cells look without touching any of them, so it needs a full redraw
    // just as an invalid record does.
    bool all = !valid_ || palette != palette_;
    if (all) {
        palette_ = palette;
        pens_ = PensOf(mode_, palette_);
        glyphBytes_ = GlyphLengthTable();
        valid_ = true;
        // Nothing on the terminal is taken as known any more: the recorded cells, the cursor's
        // place and the pen are all forgotten.
        for (auto& row : sent_) row.fill(UnknownCell);
        state_ = {};
        if (mode_ == ColourMode::None) {
            out += "\x1b[0m";
            state_.penKnown = true;
        }
    }
    // Marks where the frame's bytes begin, so that hiding the cursor can be put in front of them
    // later.
    size_t body = out.size();

    std::string frame;
    TerminalState state = state_;
    Spans spans = screen.TouchedRows();
    if (all) spans.fill({1, Screen::Cols});
    // Rows are hashed only where the terminal can move them.
    const bool scrolls = caps_.CanScrollUp() || caps_.CanScrollDown();
    // Starts from the last frame's hashes, as only the touched rows are hashed anew.
    RowHashes hashes = sentHashes_;
    if (scrolls) HashTouchedRows(screen, spans, hashes);
    // A full redraw never scrolls, because what the terminal would be moving is not known.
    Scroll scroll = all || !scrolls ? Scroll{} : ChooseScroll(screen, spans, hashes);
    if (!scroll.sure) SendCells(screen, sent_, spans, state, frame);
    if (scroll.lines != 0) {
        // The scroll is sent only when the whole frame comes out shorter with it (which a
        // scroll that saves a third of the frame by the estimate is taken to do).
        Cells moved = sent_;
        TerminalState movedState = state_;
        std::string scrolled;
        // The scroll is applied to copies of the record and state, so the frame without it can
        // still be chosen.
        SendScroll(scroll, moved, movedState, scrolled);
        Spans movedSpans = spans;
        // Within the scrolled region every cell must be compared again, since the record has moved
        // under rows that nobody touched.
        for (int r = scroll.top; r <= scroll.bottom; ++r) movedSpans[r - 1] = {1, Screen::Cols};
        SendCells(screen, moved, movedSpans, movedState, scrolled);
        if (scroll.sure || scrolled.size() < frame.size()) {
            frame.swap(scrolled);
            state = movedState;
        }
    }
    out += frame;
    state_ = state;
    sentHashes_ = hashes;
    // The record takes over the whole screen only after both frames have been compared against the
    // old one, and the touched marks are cleared last, once the spans have been used.
    for (int row = 1; row <= Screen::Rows; ++row)
        for (int col = 1; col <= Screen::Cols; ++col) sent_[row - 1][col - 1] = screen.At(row, col);
    screen.ClearTouched();

    // A cursor that shows must not be seen running over the screen while it is drawn.
    if (out.size() > body && cursorShown_ != 0) {
        out.insert(body, "\x1b[?25l");
        cursorShown_ = 0;
    }
    // Runs after the hiding above, so a visible cursor is switched on again once the frame is
    // drawn, while an empty frame with a cursor already showing sends nothing.
    if (cursorVisible != (cursorShown_ == 1)) {
        out += cursorVisible ? "\x1b[?25h" : "\x1b[?25l";
        cursorShown_ = cursorVisible ? 1 : 0;
    }
}

} // namespace talvinor
