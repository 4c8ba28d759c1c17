#!/usr/bin/env bash
# Builds the benchmarks optimised into build-bench/ and runs them; arguments go to the
# benchmark program (for instance --benchmark_filter=Startup).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build-bench"

"$root/scripts/setup.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTALVINOR_TESTS=OFF -DTALVINOR_BENCH=ON >/dev/null
ninja -C "$build" talvinor_bench
"$build/bench/talvinor_bench" "$@"
