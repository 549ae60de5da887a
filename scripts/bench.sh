#!/usr/bin/env bash
# Builds as the run command does and runs every benchmark (or those named: scripts/bench.sh blit record_file);
# each program ends with its goals: the pair measured, their ratio and whether the goal is met.
# Arguments after "--" go to every benchmark program, e.g. -- --benchmark_repetitions=5 on a loaded machine.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
twk_install_deps

build=${TWK_BENCH_BUILD:-build-bench}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTWK_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy TWK_HEADLESS=1
names=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
    names+=("$1")
    shift
done
[ "${1:-}" = "--" ] && shift
if [ ${#names[@]} -eq 0 ]; then
    names=($(ls "$build/bench" | sed -n 's/^bench_//p'))
fi
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
for name in "${names[@]}"; do
    echo "== $name"
    "$build/bench/bench_$name" "$@"
done
