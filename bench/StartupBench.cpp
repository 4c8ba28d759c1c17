// Start-up with a full list: from reading TALVI.DAT of 37,500 entries to the first complete
// main screen, and the memory the program holds with that list loaded.

#include "app/MainScreen.h"
#include "console/FakeConsole.h"
#include "console/Renderer.h"
#include "core/Program.h"
#include "store/EntryFile.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace talvinor {

namespace {

// A folder of its own holding a TALVI.DAT of `count` distinct entries, removed afterwards.
class ListFolder {
public:
    explicit ListFolder(int count) {
        std::string pattern = (std::filesystem::temp_directory_path() / "talvinor-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
        path_ = pattern;
        std::ofstream out(path_ / "TALVI.DAT", std::ios::binary);
        for (int i = 0; i < count; ++i) {
            FrequencyEntry entry =
                MakeEntry(0.1f + 0.03f * static_cast<float>(i), "Station " + std::to_string(i));
            out.write(reinterpret_cast<const char*>(&entry), sizeof entry);
        }
    }
    ~ListFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

double ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE));
}

// Reads the list; false, with the benchmark marked failed, when it does not come in whole.
bool LoadedWhole(benchmark::State& state, Program& program) {
    if (!LoadEntries(program.EntriesPath(), program.EntryTable) && program.EntryCount() == EntryLimit) return true;
    state.SkipWithError("the list did not load");
    return false;
}

void LoadFullList(benchmark::State& state) {
    ListFolder folder(EntryLimit);
    FakeConsole console;
    for (auto _ : state) {
        Program program(console, folder.path());
        if (!LoadedWhole(state, program)) break;
        benchmark::DoNotOptimize(program.EntryTable.data());
    }
}
BENCHMARK(LoadFullList)->Unit(benchmark::kMillisecond);

// Start-up's own steps after the opening screen, to the first frame written: the list read,
// the main screen drawn, and every cell of it turned into terminal bytes.
void FirstMainScreen(benchmark::State& state) {
    ListFolder folder(EntryLimit);
    FakeConsole console;
    std::string frame;
    for (auto _ : state) {
        Program program(console, folder.path());
        if (!LoadedWhole(state, program)) break;
        program.CurrentEntry = 1;
        ShowMainScreen(program);
        DrawEntryList(program);
        Renderer renderer(ColourMode::TrueColour);
        frame.clear();
        renderer.Render(console.screen, console.CurrentPalette(), false, frame);
        benchmark::DoNotOptimize(frame.data());
    }
    state.counters["frame_bytes"] = static_cast<double>(frame.size());
}
BENCHMARK(FirstMainScreen)->Unit(benchmark::kMillisecond);

// The whole process's resident size with the full list loaded: the program's own state,
// the test console's screen and the benchmark library together.
void ResidentWithFullList(benchmark::State& state) {
    ListFolder folder(EntryLimit);
    FakeConsole console;
    Program program(console, folder.path());
    for (auto _ : state) {
        if (!LoadedWhole(state, program)) break;
        benchmark::DoNotOptimize(program.EntryTable.data());
    }
    state.counters["resident_MB"] = ResidentBytes() / (1024.0 * 1024.0);
}
BENCHMARK(ResidentWithFullList)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

} // namespace talvinor
