#!/usr/bin/env bash
# Builds TALVINOR with warnings as errors into build-test/ and runs every test.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build-test"

"$root/scripts/setup.sh"
cmake -S "$root" -B "$build" -G Ninja -DTALVINOR_WERROR=ON
ninja -C "$build"
ctest --test-dir "$build" --output-on-failure -j "$(nproc 2>/dev/null || echo 4)"
