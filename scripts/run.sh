#!/usr/bin/env bash
# Installs what is missing, builds the editor and runs it (on a virtual screen when there is no display).
#   scripts/run.sh [twedit] [GDI] [SOFTMOUSE]   the editor on the configured home, else on the demo home
#   scripts/run.sh gfxdemo [options]            the graphics demo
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

program=twedit
case "${1:-}" in
  twedit) shift ;;
  gfxdemo) program=gfxdemo; shift ;;
esac
if [ "$program" = gfxdemo ]; then
  cmd=("$build/tools/gfxdemo")
  [ -n "$home" ] && cmd+=(--home "$home")
else
  cmd=("$build/app/twedit")
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1024x768x24" "${cmd[@]}" "$@"
fi
exec "${cmd[@]}" "$@"
