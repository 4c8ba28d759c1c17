// What the terminal is sent for the main screen of a full list: Up keys (the whole window of
// a long list moves), and the whole screen drawn anew; by today's renderer and, beside it,
// by the renderer as it was before it learnt scroll regions (BaselineRenderer), on the
// terminal descriptions of xterm-256color and of ansi (no scroll region, no bce). The bytes
// counters are frame sizes: per Up on average over the run, and the largest frame.

#include "BaselineRenderer.h"
#include "console/FakeConsole.h"
#include "console/Renderer.h"
#include "app/MainScreen.h"
#include "core/Program.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <memory>
#include <string>

namespace talvinor {

namespace {

enum Which : int64_t { Today = 0, Before = 1 };
enum Term : int64_t { Xterm = 0, Ansi = 1 };

const TerminalCaps& CapsOf(int64_t term) {
    static const TerminalCaps xterm = TerminalCaps::Named("xterm-256color");
    static const TerminalCaps ansi = TerminalCaps::Named("ansi");
    return term == Ansi ? ansi : xterm;
}

ColourMode ModeOf(int64_t arg) {
    return arg == 24 ? ColourMode::TrueColour : arg == 256 ? ColourMode::TwoFiftySix : ColourMode::Sixteen;
}

// Either renderer behind one call.
struct AnyRenderer {
    std::unique_ptr<Renderer> today;
    std::unique_ptr<baseline::BaselineRenderer> before;

    AnyRenderer(int64_t which, ColourMode mode, int64_t term) {
        if (which == Before) before = std::make_unique<baseline::BaselineRenderer>(mode);
        else today = std::make_unique<Renderer>(mode, CapsOf(term));
    }
    void Render(Screen& screen, const Palette& palette, std::string& out) {
        if (today) today->Render(screen, palette, false, out);
        else before->Render(screen, palette, false, out);
    }
    void Invalidate() {
        if (today) today->Invalidate();
        else before->Invalidate();
    }
};

// A main screen over 37,500 entries, in the middle of the list, already on the terminal.
struct FullListScreen {
    FakeConsole console;
    Program program{console, "."};
    AnyRenderer renderer;
    std::string frame;

    FullListScreen(int64_t which, ColourMode mode, int64_t term) : renderer(which, mode, term) {
        // Descriptions of every length, no two neighbours alike, so that an Up changes most
        // cells of the window: the frame is as large as a real list makes it.
        program.EntryTable.reserve(EntryLimit);
        uint32_t seed = 12345;
        for (int i = 0; i < EntryLimit; ++i) {
            std::string description;
            size_t length = 20 + i % 23;
            while (description.size() < length) {
                seed = seed * 1103515245u + 12345u;
                description.push_back(static_cast<char>('A' + (seed >> 16) % 58));
            }
            program.EntryTable.push_back(MakeEntry(0.1f + 0.0347f * static_cast<float>(i), description));
        }
        program.CurrentEntry = EntryLimit / 2;
        ShowMainScreen(program);
        DrawEntryList(program);
        Frame();
    }

    void Frame() {
        frame.clear();
        renderer.Render(console.screen, console.CurrentPalette(), frame);
    }

    // Up moves the highlight to the next entry (Down to the one before), wrapping around; the
    // window's rows all move up (down) by one.
    void Step(int by) {
        int count = program.EntryCount();
        program.CurrentEntry = ((program.CurrentEntry - 1 + by) % count + count) % count + 1;
        DrawEntryList(program);
    }
};

std::string Label(const benchmark::State& state) {
    std::string label = state.range(1) == Before ? "before" : "today";
    label += state.range(2) == Ansi ? ", ansi, " : ", xterm-256color, ";
    int64_t m = state.range(0);
    label += m == 24 ? "24-bit" : m == 256 ? "256 colours" : "16 colours";
    return label;
}

// Each iteration readies the Screen with `step`, then the frame is built.
template <typename Step> void MeasureFrames(benchmark::State& state, FullListScreen& s, Step step) {
    size_t largest = 0, total = 0;
    for (auto _ : state) {
        step();
        s.Frame();
        largest = std::max(largest, s.frame.size());
        total += s.frame.size();
        benchmark::DoNotOptimize(s.frame.data());
    }
    state.counters["bytes"] = static_cast<double>(total) / static_cast<double>(std::max<int64_t>(1, state.iterations()));
    state.counters["largest"] = static_cast<double>(largest);
    state.SetLabel(Label(state));
}

// Modes by renderer by terminal description; ansi has 8 colours, so 16 colours alone.
void Arguments(benchmark::internal::Benchmark* b) {
    for (int64_t which : {Today, Before}) {
        for (int64_t mode : {24, 256, 16}) b->Args({mode, which, Xterm});
        b->Args({16, which, Ansi});
    }
}

// The whole step of an Up as the command loop takes it: the list drawn again, then the frame.
void Up(benchmark::State& state) {
    FullListScreen s(state.range(1), ModeOf(state.range(0)), state.range(2));
    MeasureFrames(state, s, [&] { s.Step(1); });
}
BENCHMARK(Up)->Apply(Arguments)->Unit(benchmark::kMicrosecond);

void Down(benchmark::State& state) {
    FullListScreen s(state.range(1), ModeOf(state.range(0)), state.range(2));
    MeasureFrames(state, s, [&] { s.Step(-1); });
}
BENCHMARK(Down)->Apply(Arguments)->Unit(benchmark::kMicrosecond);

// The renderer alone: the Screen after an Up is ready, the frame for it is built.
void RenderOneUp(benchmark::State& state) {
    FullListScreen s(state.range(1), ModeOf(state.range(0)), state.range(2));
    // Two screens an Up apart, each with the cells its list redraw touched; each frame brings
    // the terminal from one to the other.
    s.Step(1);
    const Screen after = s.console.screen;
    s.Frame();
    s.Step(-1);
    const Screen back = s.console.screen;
    s.Frame();
    bool forward = true;
    MeasureFrames(state, s, [&] {
        s.console.screen = forward ? after : back;
        forward = !forward;
    });
}
BENCHMARK(RenderOneUp)->Apply(Arguments)->Unit(benchmark::kMicrosecond);

// Every cell sent again, as after a resize or a palette change.
void FullRepaint(benchmark::State& state) {
    FullListScreen s(state.range(1), ModeOf(state.range(0)), state.range(2));
    MeasureFrames(state, s, [&] { s.renderer.Invalidate(); });
}
BENCHMARK(FullRepaint)->Apply(Arguments)->Unit(benchmark::kMicrosecond);

} // namespace

} // namespace talvinor
