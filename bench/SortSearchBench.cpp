// Sorting and searching a full list of 37,500 entries. The sort is measured on six shapes of
// table for both keys, and once per shape against the literal exchange procedure on the same
// table: the fast order must be the same permutation, and far quicker.

#include "../tests/sortsearch/LiteralExchangeSort.h"
#include "console/FakeConsole.h"
#include "core/Program.h"
#include "sortsearch/ExchangeOrder.h"
#include "sortsearch/SearchEntries.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace talvinor {

namespace {

constexpr int FullList = EntryLimit;

enum Shape { Random, ManyDuplicates, AllEqual, Sorted, Reverse, OrganPipe };
const char* const ShapeNames[] = {"random", "50 keys", "all equal", "sorted", "reverse", "organ pipe"};

// The key number of each entry for a shape; equal numbers make equal keys.
std::vector<int> KeyNumbers(Shape shape) {
    std::mt19937 random(1234);
    std::vector<int> k(FullList);
    for (int i = 0; i < FullList; ++i) {
        switch (shape) {
        case Random:
            k[i] = std::uniform_int_distribution<int>(0, 999999)(random);
            break;
        case ManyDuplicates:
            k[i] = std::uniform_int_distribution<int>(0, 49)(random);
            break;
        case AllEqual:
            k[i] = 0;
            break;
        case Sorted:
            k[i] = i;
            break;
        case Reverse:
            k[i] = FullList - i;
            break;
        case OrganPipe:
            k[i] = std::min(i, FullList - 1 - i);
            break;
        }
    }
    return k;
}

// Frequencies and descriptions that order as the key numbers do; the descriptions of one
// key differ in case, so the sort has to fold it.
std::vector<FrequencyEntry> Table(Shape shape) {
    std::vector<FrequencyEntry> table;
    table.reserve(FullList);
    const std::vector<int> k = KeyNumbers(shape);
    for (int i = 0; i < FullList; ++i) {
        char text[48];
        std::snprintf(text, sizeof text, i % 2 == 0 ? "Station %07d west" : "STATION %07d WEST", k[i]);
        table.push_back(MakeEntry(0.1f + 0.001f * static_cast<float>(k[i]), text));
    }
    return table;
}

void FastSort(benchmark::State& state) {
    const auto shape = static_cast<Shape>(state.range(0));
    const auto key = static_cast<SortKey>(state.range(1));
    const std::vector<FrequencyEntry> table = Table(shape);
    std::vector<FrequencyEntry> copy = table; // the same storage each time, as in the program
    for (auto _ : state) {
        state.PauseTiming();
        std::copy(table.begin(), table.end(), copy.begin());
        state.ResumeTiming();
        ExchangeSort(copy, key);
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetLabel(std::string(ShapeNames[shape]) +
                   (key == SortKey::Frequency ? ", frequency" : ", description"));
}

// The literal procedure once, then the fast sort a few times on the same table; reports both
// times and their ratio, and stops the run if the two orders differ.
void LiteralAgainstFast(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const auto shape = static_cast<Shape>(state.range(0));
    const auto key = static_cast<SortKey>(state.range(1));
    const std::vector<FrequencyEntry> table = Table(shape);
    for (auto _ : state) {
        std::vector<FrequencyEntry> literal = table;
        const auto start = Clock::now();
        test::LiteralExchangeSort(literal, key);
        const double literalSeconds = std::chrono::duration<double>(Clock::now() - start).count();
        benchmark::DoNotOptimize(literal.data());

        state.PauseTiming();
        double fastest = 1e9;
        std::vector<FrequencyEntry> fast;
        for (int run = 0; run < 20; ++run) {
            fast = table;
            const auto begin = Clock::now();
            ExchangeSort(fast, key);
            fastest = std::min(fastest, std::chrono::duration<double>(Clock::now() - begin).count());
        }
        state.ResumeTiming();
        if (std::memcmp(fast.data(), literal.data(), fast.size() * sizeof(FrequencyEntry)) != 0) {
            state.SkipWithError("the fast order differs from the procedure's");
            break;
        }
        state.counters["literal_s"] = literalSeconds;
        state.counters["fast_ms"] = fastest * 1e3;
        state.counters["times_faster"] = literalSeconds / fastest;
    }
    state.SetLabel(std::string(ShapeNames[shape]) +
                   (key == SortKey::Frequency ? ", frequency" : ", description"));
}

// A search that finds nothing passes over every entry, the longest a search takes.
void SearchFullList(benchmark::State& state) {
    FakeConsole console;
    Program program(console);
    program.EntryTable = Table(Random);
    const bool byFrequency = state.range(0) == 0;
    for (auto _ : state) {
        console.keys.clear();
        if (byFrequency)
            console.Type("F").Line("146.520").Type("N");
        else
            console.Type("D").Line("nowhere to be found").Type("N");
        SearchEntries(program);
    }
    state.SetLabel(byFrequency ? "frequency, not found" : "description, not found");
}

void Shapes(benchmark::internal::Benchmark* b) {
    for (int key = 0; key < 2; ++key)
        for (int shape = Random; shape <= OrganPipe; ++shape) b->Args({shape, key});
}

} // namespace

BENCHMARK(FastSort)->Apply(Shapes)->Unit(benchmark::kMillisecond);
BENCHMARK(SearchFullList)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(LiteralAgainstFast)->Apply(Shapes)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace talvinor
