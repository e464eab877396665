#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer and runs each for a while (seconds,
# default 60) on a scratch copy of its seed folder. Usage: fuzz/run.sh [seconds] [target]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
only=${2:-}
build=build-fuzz
# std::source_location needs clang 15 or later; Debian 12's default clang is 14.
if ! command -v clang++-16 >/dev/null 2>&1; then
  sudo=""
  [ "$(id -u)" = 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq clang-16 libclang-rt-16-dev >/dev/null
fi
CXX=clang++-16 cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELV_SANITIZE=ON \
  -DKELV_FUZZ=ON -DKELV_TESTS=OFF -DKELV_BENCH=OFF -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link \
  >/dev/null
for source in fuzz/*_fuzz.cpp; do
  target=$(basename "$source" .cpp)
  [ -z "$only" ] || [ "$only" = "$target" ] || continue
  cmake --build "$build" -j 4 --target "$target" >/dev/null
  work="$build/corpus/${target%_fuzz}"
  mkdir -p "$work"
  cp -n "fuzz/corpus/${target%_fuzz}/"* "$work/" 2>/dev/null || true
  # Index inputs are files of several 4096-byte pages.
  max_len=4096
  [ "$target" != index_fuzz ] || max_len=65536
  "$build/fuzz/$target" -max_total_time="$seconds" -max_len="$max_len" "$work"
done
