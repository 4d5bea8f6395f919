#!/usr/bin/env bash
# Builds the host stand-in and the libraries it loads in Release and runs it on its built-in default.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/common.sh
velmora_install_packages

build=build/release
# Configured once; later runs leave it to Ninja, which configures again when a CMakeLists.txt changes.
if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELMORA_TESTS=OFF
fi
# Only what the default job needs: the benchmarks build with ./bench.sh.
cmake --build "$build" -j "$(velmora_jobs)" --target velmora-host velmora-converter jxv-quicklook
# Without a display the host's widgets are drawn offscreen.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  export QT_QPA_PLATFORM=offscreen
fi
"$build/bin/velmora-host" "$@"
