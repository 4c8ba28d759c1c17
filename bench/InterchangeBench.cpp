// Lists in and out at the entry limit: a gqrx file of 37,500 bookmarks imported into an empty
// list, and a list of 37,500 entries exported to each format. The target is 50 ms of CPU
// for each.

#include "interchange/ExportList.h"
#include "interchange/ImportList.h"
#include "interchange/ReadList.h"
#include "store/FrequencyEntry.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace talvinor {

namespace {

// Distinct frequencies over the whole range, with descriptions of every length.
const std::vector<FrequencyEntry>& FullList() {
    static const std::vector<FrequencyEntry> list = [] {
        std::vector<FrequencyEntry> l;
        l.reserve(EntryLimit);
        for (int k = 0; k < EntryLimit; ++k) {
            const float mhz = 0.5f + static_cast<float>(k) * (1299.0f / EntryLimit);
            std::string description = "Channel " + std::to_string(k) + " of the full list, ";
            description.resize(static_cast<size_t>(10 + k % 33), '.');
            l.push_back(MakeEntry(mhz, description));
        }
        return l;
    }();
    return list;
}

void ImportFullGqrxFile(benchmark::State& state) {
    const std::string file = ExportList(FullList(), ListFormat::Gqrx, std::nullopt).text;
    size_t added = 0;
    for (auto _ : state) {
        ReadListResult read = ReadList(file, {});
        ImportOutcome outcome = ImportRows({}, read.list.rows);
        added = outcome.added.size();
        benchmark::DoNotOptimize(outcome.added.data());
    }
    if (added != FullList().size()) {
        std::fprintf(stderr, "the import took %zu of %zu entries\n", added, FullList().size());
        std::abort();
    }
    state.counters["entries"] = static_cast<double>(added);
}

void ExportFullList(benchmark::State& state) {
    const auto format = static_cast<ListFormat>(state.range(0));
    state.SetLabel(FormatName(format));
    size_t bytes = 0;
    for (auto _ : state) {
        ExportedList exported = ExportList(FullList(), format, std::nullopt);
        bytes = exported.text.size();
        benchmark::DoNotOptimize(exported.text.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

} // namespace

BENCHMARK(ImportFullGqrxFile)->Unit(benchmark::kMillisecond);
BENCHMARK(ExportFullList)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

} // namespace talvinor
