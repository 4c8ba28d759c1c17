// Finding the rows that moved as a block between the frame last sent and the next one, and
// moving them with the terminal's scroll region instead of drawing them again.

#include "console/Renderer.h"
#include "console/RendererParts.h"
#include "console/TerminalCharset.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace talvinor {

using namespace render;

namespace {

using Row = std::array<Cell, Screen::Cols>;
constexpr uint64_t Unmatched = 0; // the hash of a row nothing can match
constexpr int Unmoved = 10000;    // the estimate for changing a row that needs no change

// A row's hash over how it looks, so that rows that look alike hash alike.
uint64_t LookHash(const Frame& f, const Cell* cells) {
    uint64_t h = 1469598103934665603ull;
    for (int c = 0; c < Screen::Cols; ++c) {
        const Cell& cell = cells[c];
        if (cell.fg == UnknownCell.fg) return Unmatched;
        uint32_t v;
        if (f.mode == ColourMode::None)
            v = IsBlankGlyph(cell.ch) ? ' ' : cell.ch;
        else if (IsBlankGlyph(cell.ch))
            v = 0x10000u | cell.bg;
        else
            v = cell.ch | (uint32_t{cell.fg} << 8) | (uint32_t{cell.bg} << 16);
        h = (h ^ v) * 1099511628211ull;
    }
    return h == Unmatched ? 1 : h;
}

bool RowLooks(const Frame& f, const Cell* have, const Cell* want) {
    for (int c = 0; c < Screen::Cols; ++c)
        if (!f.Looks(have[c], want[c])) return false;
    return true;
}

// Roughly what drawing `want` over `have` costs: the glyphs, a move for each stretch of
// changed cells, a pen change where the changed cells' colours change.
int Estimate(const Frame& f, const Cell* have, const Cell* want, int penCost) {
    int cost = 0;
    bool inRun = false;
    bool penSeen = false;
    Pen last{};
    for (int c = 0; c < Screen::Cols; ++c) {
        if (f.Looks(have[c], want[c])) {
            inRun = false;
            continue;
        }
        if (!inRun) cost += 5;
        inRun = true;
        cost += f.Bytes(want[c].ch);
        if (!IsBlankGlyph(want[c].ch)) {
            Pen pen = f.PenOf(want[c]);
            if (!penSeen || !(pen == last)) cost += penCost;
            last = pen;
            penSeen = true;
        }
    }
    return cost;
}

int PenCost(ColourMode mode) {
    switch (mode) {
    case ColourMode::TrueColour:
        return 19;
    case ColourMode::TwoFiftySix:
        return 11;
    case ColourMode::Sixteen:
        return 5;
    case ColourMode::None:
        break;
    }
    return 0;
}

// What a scrolled-in line shows, as the record will hold it.
Cell BroughtIn(const Frame& f, const TerminalState& state) {
    if (f.mode == ColourMode::None) return Cell{' ', 7, 0};
    if (f.caps.bce && f.ExactWidth() && state.penKnown && state.bgAttribute >= 0)
        return Cell{' ', 7, static_cast<uint8_t>(state.bgAttribute)};
    return UnknownCell;
}

} // namespace

void Renderer::HashTouchedRows(const Screen& screen, const Spans& spans, RowHashes& hashes) const {
    Frame f{mode_, caps_, pens_, glyphBytes_};
    for (int r = 0; r < Screen::Rows; ++r)
        if (spans[r].min <= spans[r].max) hashes[r] = LookHash(f, &screen.At(r + 1, 1));
}

Renderer::Scroll Renderer::ChooseScroll(const Screen& screen, const Spans& spans,
                                        const RowHashes& want) const {
    if (!caps_.CanScrollUp() && !caps_.CanScrollDown()) return {};
    Frame f{mode_, caps_, pens_, glyphBytes_};
    // Rows no write touched are the record's, and no scroll can improve on them.
    std::array<bool, Screen::Rows> same{};
    const RowHashes& have = sentHashes_;
    for (int r = 0; r < Screen::Rows; ++r) same[r] = spans[r].min > spans[r].max;
    // Each row that changed votes for the shifts that would bring its new content from
    // another row; the likeliest shifts are weighed in full.
    std::array<int, 2 * Screen::Rows> votes{};
    for (int r = 0; r < Screen::Rows; ++r) {
        if (want[r] == Unmatched || want[r] == have[r]) continue;
        for (int j = 0; j < Screen::Rows; ++j)
            if (j != r && have[j] == want[r] && RowLooks(f, sent_[j].data(), &screen.At(r + 1, 1)))
                ++votes[j - r + Screen::Rows];
    }
    std::array<int, 3> shifts{};
    int found = 0, votes0 = 0;
    for (int pick = 0; pick < 3; ++pick) {
        int best = 0, bestVotes = 0;
        for (int k = 0; k < 2 * Screen::Rows; ++k)
            if (votes[k] > bestVotes) {
                bestVotes = votes[k];
                best = k - Screen::Rows;
            }
        // A shift only one row or far fewer rows than the likeliest one vote for seldom pays
        // for its region; weighing it costs more than it saves.
        if (bestVotes < 2 || (found > 0 && bestVotes * 2 < votes0)) break;
        if (found == 0) votes0 = bestVotes;
        votes[best + Screen::Rows] = 0;
        shifts[found++] = best;
    }
    if (found == 0) return {};

    const int penCost = PenCost(mode_);
    Row blank;
    blank.fill(BroughtIn(f, state_));
    std::array<int, Screen::Rows + 1> stay{}, fresh{};
    for (int r = 0; r < Screen::Rows; ++r) {
        const Cell* w = &screen.At(r + 1, 1);
        stay[r + 1] = stay[r] + (same[r] ? 0 : Estimate(f, sent_[r].data(), w, penCost));
        // A row no write touched is not worth moving or blanking: it would only be drawn again.
        fresh[r + 1] = fresh[r] + (same[r] ? Unmoved : Estimate(f, blank.data(), w, penCost));
    }
    Scroll best;
    int bestGain = 0;
    for (int i = 0; i < found; ++i) {
        int n = shifts[i]; // the new row r shows the old row r + n
        if ((n > 0 && !caps_.CanScrollUp()) || (n < 0 && !caps_.CanScrollDown())) continue;
        int m = std::abs(n);
        // moved[r + 1] - moved[r]: the cost of row r drawn over the old row r + n.
        std::array<int, Screen::Rows + 1> moved{};
        for (int r = 0; r < Screen::Rows; ++r) {
            int from = r + n;
            int cost = from < 0 || from >= Screen::Rows ? 0
                       : want[r] == have[from] ? 0 // an estimate: alike hashes are taken as alike rows
                       : same[r]               ? Unmoved
                                 : Estimate(f, sent_[from].data(), &screen.At(r + 1, 1), penCost);
            moved[r + 1] = moved[r] + cost;
        }
        for (int top = 1; top <= Screen::Rows; ++top) {
            for (int bottom = top + m; bottom <= Screen::Rows; ++bottom) {
                int overhead = static_cast<int>(caps_.csr.Length(top - 1, bottom - 1)) + 12;
                int kept = stay[bottom] - stay[top - 1];
                int after =
                    n > 0 ? (moved[bottom - m] - moved[top - 1]) + (fresh[bottom] - fresh[bottom - m])
                          : (moved[bottom] - moved[top - 1 + m]) + (fresh[top - 1 + m] - fresh[top - 1]);
                int gain = kept - after - overhead;
                if (gain > bestGain) {
                    bestGain = gain;
                    best = {top, bottom, n};
                }
            }
        }
    }
    best.sure = bestGain * 3 > stay[Screen::Rows];
    return best;
}

void Renderer::SendScroll(const Scroll& scroll, Cells& record, TerminalState& state, std::string& out) const {
    Frame f{mode_, caps_, pens_, glyphBytes_};
    // On a terminal wider than the screen a scrolled-in line runs past column 80, and what
    // it holds there must stay the terminal's own blank.
    if (caps_.bce && !f.ExactWidth() && mode_ != ColourMode::None && state.penKnown) {
        out += "\x1b[49m";
        state.pen.bg = DefaultBackground;
        state.bgAttribute = -1;
    }
    caps_.csr.Append(out, scroll.top - 1, scroll.bottom - 1);
    int lines = std::abs(scroll.lines);
    // The margin the scroll works from, as the terminal's description says it must be.
    int margin = scroll.lines > 0 ? scroll.bottom : scroll.top;
    out += "\x1b[";
    if (margin != 1) AppendNumber(out, static_cast<uint32_t>(margin));
    out += 'H';
    const ParamString& many = scroll.lines > 0 ? caps_.indn : caps_.rin;
    const std::string& one = scroll.lines > 0 ? caps_.ind : caps_.ri;
    if (many.Present() && many.Length(lines) < one.size() * static_cast<size_t>(lines)) {
        many.Append(out, lines);
    } else {
        for (int i = 0; i < lines; ++i) out += one;
    }
    out += caps_.ResetRegion();
    // Setting the region sends the cursor home, or somewhere: it is found again by a jump.
    state.row = state.col = 0;

    Cell in = BroughtIn(f, state);
    if (scroll.lines > 0) {
        for (int r = scroll.top; r <= scroll.bottom - lines; ++r) record[r - 1] = record[r - 1 + lines];
        for (int r = scroll.bottom - lines + 1; r <= scroll.bottom; ++r) record[r - 1].fill(in);
    } else {
        for (int r = scroll.bottom; r >= scroll.top + lines; --r) record[r - 1] = record[r - 1 - lines];
        for (int r = scroll.top; r < scroll.top + lines; ++r) record[r - 1].fill(in);
    }
}

} // namespace talvinor
