#!/usr/bin/env bash
# Lists the benchmarks, or builds the ones named in Release and runs them one after another.
#   ./bench.sh                                  lists them, each with the first line of its description
#   ./bench.sh LexicaBench TableBench [--benchmark_filter=...]   builds and runs them; options go to each
#   ./bench.sh --build-only [LexicaBench ...]                    builds them (all without names), runs nothing
set -euo pipefail
cd "$(dirname "$0")"

names=()
options=()
build_only=0
for argument in "$@"; do
  case "$argument" in
    --build-only) build_only=1 ;;
    -*) options+=("$argument") ;;
    *) names+=("$argument") ;;
  esac
done

if [ ${#names[@]} -eq 0 ] && [ "$build_only" -eq 1 ]; then
  for file in bench/*Bench.cpp; do
    names+=("$(basename "$file" .cpp)")
  done
fi

if [ ${#names[@]} -eq 0 ]; then
  for file in bench/*Bench.cpp; do
    name=$(basename "$file" .cpp)
    printf '%-26s %s\n' "$name" "$(sed -n '1s|^// *||p' "$file")"
  done
  exit 0
fi

for name in "${names[@]}"; do
  if [ ! -f "bench/$name.cpp" ]; then
    echo "No benchmark named $name (./bench.sh lists them)." >&2
    exit 2
  fi
done

source scripts/common.sh
velmora_install_packages "${VELMORA_BENCH_PACKAGES[@]}"

build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELMORA_TESTS=OFF -DVELMORA_BENCH=ON >/dev/null
cmake --build "$build" -j "$(velmora_jobs)" --target "${names[@]}"
if [ "$build_only" -eq 1 ]; then
  printf 'Built: %s\n' "${names[@]/#/$build/bin/}"
  exit 0
fi
# Benchmarks that paint or show widgets draw offscreen.
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
for name in "${names[@]}"; do
  echo "== $name"
  "$build/bin/$name" "${options[@]}"
done
