// A print-out of a full list of 37,500 entries on a private scheduler: from the Space that
// starts it until the scheduler has completed the job, and the program's own CPU time for
// it. Targets: under 2 s and under 0.3 s.

#include "../tests/print/CupsConsole.h"
#include "../tests/print/PrivateScheduler.h"
#include "core/Program.h"
#include "print/PrintLines.h"
#include "print/PrintOut.h"
#include "store/FrequencyEntry.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <string>
#include <sys/resource.h>

namespace talvinor {
namespace {

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void PrintAllEntries(benchmark::State& state) {
    if (std::string why = test::PrivateScheduler::Unavailable(); !why.empty()) {
        state.SkipWithError(why.c_str());
        return;
    }
    test::PrivateScheduler scheduler;
    test::CupsConsole console;
    Program program(console, scheduler.Folder());
    for (int i = 0; i < EntryLimit; ++i)
        program.EntryTable.push_back(MakeEntry(static_cast<float>(i % 13000) / 10.0f + 0.1f,
                                               "Station number " + std::to_string(i + 1)));
    program.CurrentEntry = 1;

    double cpu = 0;
    size_t expectedBytes = 0;
    for (auto _ : state) {
        console.Type("A ");
        auto start = std::chrono::steady_clock::now();
        double cpuStart = CpuSeconds();
        PrintOut(program);
        cpu += CpuSeconds() - cpuStart;
        if (!scheduler.WaitUntilIdle(std::chrono::seconds(60))) {
            state.SkipWithError("the job did not complete");
            break;
        }
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        // The text is plain ASCII: each line is as long in UTF-8, with CR LF after it.
        expectedBytes +=
            3 * 2 + DatedHeading(EntryLimit, console.today).size() + static_cast<size_t>(EntryLimit) * 55;
    }
    // A print-out that did not arrive whole is no measurement.
    if (scheduler.Printed().size() != expectedBytes)
        state.SkipWithError("the queue did not receive every line");
    state.counters["program_cpu_s"] = benchmark::Counter(cpu / static_cast<double>(state.iterations()));
}

BENCHMARK(PrintAllEntries)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
} // namespace talvinor
