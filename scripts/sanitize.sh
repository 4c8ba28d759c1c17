#!/usr/bin/env bash
# Builds the program and every test with AddressSanitizer and UndefinedBehaviorSanitizer into
# build-asan/ and runs the whole suite there (the end-to-end tests then drive the sanitized
# program). Any sanitizer report fails the run, also one from a program that a test started
# and whose end it did not look at: every report lands in build-asan/sanitizer-reports/.
# Arguments go to ctest, e.g. scripts/sanitize.sh -R Store
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="${TALVINOR_SANITIZE_BUILD:-$root/build-asan}"

"$root/scripts/setup.sh"
cmake -S "$root" -B "$build" -G Ninja -DTALVINOR_WERROR=ON -DTALVINOR_SANITIZE=ON
ninja -C "$build"

reports="$build/sanitizer-reports"
rm -rf "$reports"
mkdir -p "$reports"
status=0
ctest --test-dir "$build" --output-on-failure -j "$(nproc 2>/dev/null || echo 4)" "$@" || status=$?

shopt -s nullglob
found=("$reports"/*)
if ((${#found[@]} > 0)); then
    for report in "${found[@]}"; do
        echo "==== $report"
        cat "$report"
    done
    echo "sanitize: ${#found[@]} sanitizer report(s), see above" >&2
    status=1
fi
exit "$status"
