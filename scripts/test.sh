#!/usr/bin/env bash
# Builds TALVINOR with warnings as errors into build-test/ and runs every test, then builds
# everything again with AddressSanitizer and UndefinedBehaviorSanitizer into build-asan/ and
# runs every test there too (scripts/sanitize.sh). Any failure or sanitizer report fails it.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build-test"

"$root/scripts/setup.sh"
cmake -S "$root" -B "$build" -G Ninja -DTALVINOR_WERROR=ON
ninja -C "$build"
ctest --test-dir "$build" --output-on-failure -j "$(nproc 2>/dev/null || echo 4)"
"$root/scripts/sanitize.sh"
