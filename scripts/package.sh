#!/usr/bin/env bash
# Builds the Debian package of TALVINOR into build-package/: an optimised build for /usr,
# without the tests, then CPack. Prints the package's path.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

"$root/scripts/setup.sh"
cmake -S "$root" -B "$root/build-package" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_INSTALL_PREFIX=/usr -DTALVINOR_TESTS=OFF >/dev/null
ninja -C "$root/build-package" >/dev/null
cd "$root/build-package"
rm -f talvinor_*.deb
if ! cpack -G DEB >cpack.log 2>&1; then
    cat cpack.log >&2
    exit 1
fi
ls "$root/build-package"/talvinor_*.deb
