#!/usr/bin/env bash
# Builds with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/common.sh
velmora_install_packages "${VELMORA_TEST_PACKAGES[@]}"
velmora_check_tools

build=build/sanitize
# clang compiles the instrumented tests in half GCC's time, and its checks of undefined behaviour
# include conversions of out-of-range numbers.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++-16 \
  -DVELMORA_SANITIZE=ON -DVELMORA_TESTS=ON -DVELMORA_BENCH=OFF
cmake --build "$build" -j "$(velmora_jobs)"

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# Tests never touch the real user folders.
export HOME="$(mktemp -d)"
export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share"
ctest --test-dir "$build" --output-on-failure -j "$(velmora_jobs)" --timeout 300
