#!/usr/bin/env bash
# Types a seeded random mix of keys at the real program in a pseudo-terminal for the given
# number of minutes (2 by default), restarting it after every exit, and checks after each one
# that it ended by itself, left whole files and lost no entry. Without a seed a new one is
# drawn; a failing run prints its seed, and the same seed replays it.
#   scripts/random-keys.sh [minutes] [seed]
# The build folder is build/ (another one with TALVINOR_BUILD=..., e.g. build-asan for the
# sanitized program; scripts/sanitize.sh makes that one).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="${TALVINOR_BUILD:-$root/build}"
minutes="${1:-2}"

"$root/scripts/setup.sh"
cmake -S "$root" -B "$build" -G Ninja >/dev/null
ninja -C "$build" random_keys talvinor instruct >/dev/null
args=(--minutes "$minutes")
[[ $# -ge 2 ]] && args+=(--seed "$2")
exec "$build/tests/random_keys" "${args[@]}"
