#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, ASan, UBSan) into build-fuzz/ and runs every
# target for the given number of seconds (60 by default), all at once, each from its seed
# corpus in fuzz/corpus/<target>/. What a run learns is kept in build-fuzz/corpus/<target>/,
# so a second run goes on from there; an input that breaks a target is saved under
# build-fuzz/findings/ and the script fails.
#   scripts/fuzz.sh [seconds] [target...]      e.g. scripts/fuzz.sh 600 KeyDecoder
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build-fuzz"
seconds="${1:-60}"
shift || true

"$root/scripts/setup.sh"
compiler=$(command -v clang++-14 || command -v clang++ || true)
if [[ -z $compiler ]]; then
    echo "fuzz: clang++ is missing (Debian packages clang and libclang-rt-14-dev)" >&2
    exit 1
fi
cmake -S "$root/fuzz" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER="$compiler" >/dev/null
ninja -C "$build" >/dev/null

targets=("$@")
if ((${#targets[@]} == 0)); then
    for dir in "$root"/fuzz/corpus/*/; do targets+=("$(basename "$dir")"); done
fi

# The longest input worth trying: a file target needs a few records, the key decoder's input is
# decoded once for every point it can be split at.
max_len() {
    case "$1" in
    LoadEntries) echo 4096 ;;
    LoadSettings) echo 600 ;;
    KeyDecoder) echo 200 ;;
    *) echo 1024 ;;
    esac
}

mkdir -p "$build/findings" "$build/logs"
pids=()
for target in "${targets[@]}"; do
    mkdir -p "$build/corpus/$target"
    "$build/fuzz_$target" "$build/corpus/$target" "$root/fuzz/corpus/$target" \
        -max_total_time="$seconds" -max_len="$(max_len "$target")" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$build/findings/$target-" \
        >"$build/logs/$target.log" 2>&1 &
    pids+=($!)
done

status=0
for i in "${!targets[@]}"; do
    if wait "${pids[$i]}"; then
        runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$build/logs/${targets[$i]}.log" | grep -o '[0-9]*$' || true)
        echo "fuzz: ${targets[$i]}: no finding in ${seconds} s (${runs:-?} runs)"
    else
        echo "fuzz: ${targets[$i]}: FOUND a failing input, see $build/logs/${targets[$i]}.log and $build/findings/" >&2
        status=1
    fi
done
exit "$status"
