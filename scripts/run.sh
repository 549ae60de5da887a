#!/usr/bin/env bash
# Installs what is missing, builds the editor and runs it.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
twk_install_deps

build=${TWK_BUILD:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTWK_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)"
exec "$build/app/twedit" "$@"
