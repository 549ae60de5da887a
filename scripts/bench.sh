#!/usr/bin/env bash
# Builds optimised and runs every benchmark (or those named: scripts/bench.sh blit record_file).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
twk_install_deps

build=${TWK_BENCH_BUILD:-build-bench}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTWK_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy TWK_HEADLESS=1
if [ $# -eq 0 ]; then
    set -- $(ls "$build/bench" | sed -n 's/^bench_//p')
fi
for name in "$@"; do
    echo "== $name"
    "$build/bench/bench_$name"
done
