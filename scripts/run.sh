#!/usr/bin/env bash
# Installs what is missing, builds the graphics demo and runs it (on a virtual screen when there is no display).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
twk_install_deps

build=${TWK_BUILD:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTWK_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)"
# Until the editor has its screens the graphics demo is started; "scripts/run.sh twedit ..." runs the editor.
if [ "${1:-}" != "twedit" ]; then
  if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1024x768x24" "$build/tools/gfxdemo" "$@"
  fi
  exec "$build/tools/gfxdemo" "$@"
fi
shift

# Without a configured game installation the editor runs on the demo home generated into demo-home/.
if [ -z "${TWEDIT_REGISTRY:-}" ] && ! "$build/tools/make_demo_home" --configured >/dev/null; then
  TWEDIT_REGISTRY="$(cd "$build" && pwd)/demo-registry.ini"
  "$build/tools/make_demo_home" "$PWD/demo-home" "$TWEDIT_REGISTRY"
  export TWEDIT_REGISTRY
fi
exec "$build/app/twedit" "$@"
