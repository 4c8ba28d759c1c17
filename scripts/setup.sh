#!/usr/bin/env bash
# Installs what building and testing TALVINOR needs, on Debian and Ubuntu.
# As root it installs the missing packages itself; otherwise it prints the command to run.
set -euo pipefail

packages=(build-essential cmake ninja-build g++ pkg-config libgtest-dev libgmock-dev libbenchmark-dev
          libvterm-dev libncurses-dev ncurses-term tmux mtools cups cups-client libcups2-dev clang libclang-rt-14-dev
          libcli11-dev nlohmann-json3-dev chirp python3 libhamlib-utils locales
          scdoc mandoc man-db dpkg-dev file lintian desktop-file-utils)

if ! command -v dpkg-query >/dev/null 2>&1; then
    echo "setup: no dpkg here, so nothing is installed; the build needs: ${packages[*]}" >&2
    exit 0
fi

missing=()
for package in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    [[ $status == "install ok installed" ]] || missing+=("$package")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

if [[ $(id -u) -eq 0 ]]; then
    echo "setup: installing ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update
    apt-get install -y --no-install-recommends "${missing[@]}"
else
    echo "setup: these packages are missing: ${missing[*]}" >&2
    echo "Install them with:" >&2
    echo "  sudo apt-get update && sudo apt-get install -y --no-install-recommends ${missing[*]}" >&2
    exit 1
fi
