// What the terminal is sent for the main screen of a full list: one Up (the whole window of
// a long list moves), and the whole screen drawn anew. The bytes counter is the frame's size.

#include "app/MainScreen.h"
#include "console/FakeConsole.h"
#include "console/Renderer.h"
#include "core/Program.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <string>

namespace talvinor {

namespace {

// A main screen over 37,500 entries, in the middle of the list, already on the terminal.
struct FullListScreen {
    FakeConsole console;
    Program program{console, "."};
    Renderer renderer;
    std::string frame;

    explicit FullListScreen(ColourMode mode) : renderer(mode) {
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
        renderer.Render(console.screen, console.CurrentPalette(), false, frame);
    }

    void Up() {
        program.CurrentEntry = program.CurrentEntry == program.EntryCount() ? 1 : program.CurrentEntry + 1;
        DrawEntryList(program);
    }
};

const char* ModeName(ColourMode mode) {
    return mode == ColourMode::TrueColour ? "24-bit" : mode == ColourMode::TwoFiftySix ? "256" : "16";
}

ColourMode ModeOf(int64_t arg) {
    return arg == 24 ? ColourMode::TrueColour : arg == 256 ? ColourMode::TwoFiftySix : ColourMode::Sixteen;
}

// Each iteration readies the Screen with `step`, then the frame is built; the largest frame
// is reported in bytes.
template <typename Step> void MeasureFrames(benchmark::State& state, FullListScreen& s, Step step) {
    size_t largest = 0;
    for (auto _ : state) {
        step();
        s.Frame();
        largest = std::max(largest, s.frame.size());
        benchmark::DoNotOptimize(s.frame.data());
    }
    state.counters["bytes"] = static_cast<double>(largest);
    state.SetLabel(ModeName(ModeOf(state.range(0))));
}

// The renderer alone: the Screen after an Up is ready, the frame for it is built.
void RenderOneUp(benchmark::State& state) {
    FullListScreen s(ModeOf(state.range(0)));
    // Two screens an Up apart, each with the cells its list redraw touched; each frame brings
    // the terminal from one to the other.
    s.Up();
    const Screen after = s.console.screen;
    s.Frame();
    s.program.CurrentEntry -= 1;
    DrawEntryList(s.program);
    const Screen back = s.console.screen;
    s.Frame();
    bool forward = true;
    MeasureFrames(state, s, [&] {
        s.console.screen = forward ? after : back;
        forward = !forward;
    });
}
BENCHMARK(RenderOneUp)->Arg(24)->Arg(256)->Arg(16)->Unit(benchmark::kMicrosecond);

// The whole step of an Up as the command loop takes it: the list drawn again, then the frame.
void ListRedrawAndRenderOneUp(benchmark::State& state) {
    FullListScreen s(ModeOf(state.range(0)));
    MeasureFrames(state, s, [&] { s.Up(); });
}
BENCHMARK(ListRedrawAndRenderOneUp)->Arg(24)->Arg(256)->Arg(16)->Unit(benchmark::kMicrosecond);

// Every cell sent again, as after a resize or a palette change.
void FullRepaint(benchmark::State& state) {
    FullListScreen s(ModeOf(state.range(0)));
    MeasureFrames(state, s, [&] { s.renderer.Invalidate(); });
}
BENCHMARK(FullRepaint)->Arg(24)->Arg(256)->Arg(16)->Unit(benchmark::kMicrosecond);

} // namespace

} // namespace talvinor
