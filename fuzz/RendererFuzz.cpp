// Frames built from the input, one after another, on a terminal description and in a colour
// mode the input picks: whatever the frames hold, the terminal (libvterm, erasing with or
// without bce as the description says) shows exactly the screen after every frame, the
// bytes are controls of the renderer's own and glyphs, a terminal without a scroll region is
// never sent a scroll, and the region is the whole terminal again after every frame.

#include "FuzzSupport.h"
#include "console/Renderer.h"
#include "support/TerminalModel.h"

#include <algorithm>

using namespace talvinor;
using namespace talvinor::fuzz;

namespace {

class Input {
public:
    Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool More() const { return at_ < size_; }
    uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
    int Between(int low, int high) { return low + Byte() % (high - low + 1); }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

TerminalCaps Description(uint8_t bits, int cols) {
    TerminalCaps c;
    if (bits & 1) c.csr = "\x1b[%i%p1%d;%p2%dr";
    if (bits & 2) c.ind = "\n";
    if (bits & 4) c.ri = "\x1bM";
    if (bits & 8) {
        c.indn = "\x1b[%p1%dS";
        c.rin = "\x1b[%p1%dT";
    }
    if (bits & 16) c.ech = "\x1b[%p1%dX";
    if (bits & 32) c.el = "\x1b[K";
    if (bits & 64) {
        c.hpa = "\x1b[%i%p1%dG";
        c.vpa = "\x1b[%i%p1%dd";
    }
    c.bce = (bits & 128) != 0;
    c.cols = cols;
    return c;
}

Cell CellFrom(Input& in) {
    uint8_t ch = in.Byte();
    uint8_t colours = in.Byte();
    return Cell{ch, static_cast<uint8_t>(colours & 31), static_cast<uint8_t>((colours >> 5) & 7)};
}

// One change to the screen, as the input says.
void Change(Screen& s, Input& in) {
    switch (in.Byte() % 5) {
    case 0: { // a block of rows moved, whole or some of its columns
        int top = in.Between(1, 24), bottom = in.Between(top + 1, 25);
        int by = in.Between(1, bottom - top);
        bool up = in.Byte() % 2 == 0;
        int from = 1, to = Screen::Cols;
        if (in.Byte() % 4 == 0) {
            from = in.Between(1, 80);
            to = in.Between(from, 80);
        }
        Screen before = s;
        for (int r = top; r <= bottom; ++r) {
            int source = up ? r + by : r - by;
            for (int c = from; c <= to; ++c)
                s.At(r, c) = source >= top && source <= bottom ? before.At(source, c) : Cell{' ', 7, 1};
        }
        break;
    }
    case 1: { // a stretch of one cell repeated
        int row = in.Between(1, 25), col = in.Between(1, 80), length = in.Between(1, 80);
        Cell cell = CellFrom(in);
        for (int c = col; c < col + length && c <= Screen::Cols; ++c) s.At(row, c) = cell;
        break;
    }
    case 2: { // cells one by one
        int row = in.Between(1, 25), col = in.Between(1, 80), length = in.Between(1, 8);
        for (int c = col; c < col + length && c <= Screen::Cols; ++c) s.At(row, c) = CellFrom(in);
        break;
    }
    case 3:
        s.SetCursor(24, 1);
        s.LineEnd();
        break;
    default:
        s.SetColours(in.Byte() & 31, in.Byte() & 7, 0);
        s.Clear();
        break;
    }
}

// A line feed, a reverse index, a region set, a scroll up or down.
bool Scrolls(const std::string& out) {
    for (size_t i = 0; i < out.size(); ++i) {
        if (out[i] == '\n') return true;
        if (out[i] != '\x1b' || i + 1 >= out.size()) continue;
        if (out[i + 1] == 'M') return true;
        size_t j = i + 2;
        while (j < out.size() && static_cast<unsigned char>(out[j]) >= 0x20 && static_cast<unsigned char>(out[j]) <= 0x3F) ++j;
        if (j < out.size() && (out[j] == 'r' || out[j] == 'S' || out[j] == 'T')) return true;
        i = j;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Input in(data, size);
    const ColourMode modes[] = {ColourMode::TrueColour, ColourMode::TwoFiftySix, ColourMode::Sixteen,
                                ColourMode::None};
    ColourMode mode = modes[in.Byte() % 4];
    int cols = in.Byte() % 4 == 0 ? 90 : 80;
    TerminalCaps caps = Description(in.Byte(), cols);
    Renderer renderer(mode, caps);
    test::TerminalModel terminal(caps.bce, 25, cols);
    Screen s;
    Palette palette = DefaultPalette;
    std::string history;
    for (int frame = 0; frame < 12 && (frame == 0 || in.More()); ++frame) {
        int changes = in.Between(1, 4);
        for (int i = 0; i < changes; ++i) Change(s, in);
        if (in.Byte() % 16 == 0 && mode != ColourMode::Sixteen && mode != ColourMode::None)
            palette[in.Byte() % 16] = static_cast<uint8_t>(in.Byte() % 64);
        s.SetCursor(in.Between(1, 25), in.Between(1, 80));
        s.TouchAll();
        std::string out;
        renderer.Render(s, palette, in.Byte() % 2 == 0, out);
        CheckTerminalBytes(out, true);
        if (caps.csr.empty()) Check(!Scrolls(out), "a terminal without a scroll region is sent no scroll");
        terminal.Play(out);
        history += out;
        Check(terminal.FirstDifference(s, mode, palette).empty(), "the terminal shows the screen");
        for (int r = 1; r <= Screen::Rows; ++r)
            for (int c = Screen::Cols + 1; c <= cols; ++c)
                Check(terminal.At(r, c).ownBackground, "nothing is drawn right of the screen");
    }
    test::TerminalModel replay(caps.bce, 25, cols);
    replay.Play(history);
    Check(replay.RegionIsWhole(), "the scroll region is whole after every frame");
    return 0;
}
