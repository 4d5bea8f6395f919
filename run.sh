#!/usr/bin/env bash
# Builds in Release and runs the host stand-in on its built-in default.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/common.sh
velmora_install_packages

build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELMORA_TESTS=OFF -DVELMORA_BENCH=ON
cmake --build "$build" -j "$(velmora_jobs)"
# Without a display the host's widgets are drawn offscreen.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  export QT_QPA_PLATFORM=offscreen
fi
"$build/bin/velmora-host" "$@"
