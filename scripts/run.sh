#!/usr/bin/env bash
# Installs what is missing, builds the graphics demo and runs it (on a virtual screen when there is no display).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
twk_install_deps

build=${TWK_BUILD:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTWK_TESTS=OFF -DTWK_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc)"

# Without a configured game installation both programs run on the demo home generated into demo-home/.
if [ -z "${TWEDIT_REGISTRY:-}" ] && ! "$build/tools/make_demo_home" --configured >/dev/null; then
  TWEDIT_REGISTRY="$(cd "$build" && pwd)/demo-registry.ini"
  "$build/tools/make_demo_home" "$PWD/demo-home" "$TWEDIT_REGISTRY"
  export TWEDIT_REGISTRY
fi
home="$("$build/tools/make_demo_home" --configured || true)"

# Until the editor has its screens the graphics demo is started; "scripts/run.sh twedit ..." runs the editor.
if [ "${1:-}" != "twedit" ]; then
  demo=("$build/tools/gfxdemo")
  [ -n "$home" ] && demo+=(--home "$home")
  if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1024x768x24" "${demo[@]}" "$@"
  fi
  exec "${demo[@]}" "$@"
fi
shift

exec "$build/app/twedit" "$@"
