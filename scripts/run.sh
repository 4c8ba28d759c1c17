#!/usr/bin/env bash
# Builds TALVINOR into build/ and runs it in data/, the checkout's own folder for the data files.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

"$root/scripts/setup.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
ninja -C "$root/build" talvinor instruct man_pages package_changelog >/dev/null # all that an install takes

mkdir -p "$root/data"
cd "$root/data"
exec "$root/build/talvinor"
