#!/usr/bin/env bash
# Installs what is missing, builds the graphics demo and runs it (on a virtual screen when there is no display).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
twk_install_deps

build=${TWK_BUILD:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTWK_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1024x768x24" "$build/tools/gfxdemo" "$@"
fi
exec "$build/tools/gfxdemo" "$@"
