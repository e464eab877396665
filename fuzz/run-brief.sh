#!/usr/bin/env bash
# Builds one fuzz target with clang (coverage on the libraries too) and runs it briefly,
# seeded with the files that come with the system.
# usage: run-brief.sh CLANGXX SOURCE_DIR BUILD_DIR TARGET SECONDS
set -euo pipefail
clangxx=$1 source=$2 build=$3 target=$4 seconds=$5

mkdir -p "$build"
# The run time needs std::source_location, which clang before 15 cannot compile.
if ! printf '#include <source_location>\nauto w = std::source_location::current();\n' |
    "$clangxx" -std=c++20 -x c++ -fsyntax-only - 2>/dev/null; then
  echo "skipped: $clangxx cannot compile std::source_location"
  exit 77
fi
cmake -S "$source" -B "$build" -DCMAKE_CXX_COMPILER="$clangxx" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined" \
  -DKELV_TESTS=OFF -DKELV_BENCH=OFF >"$build/configure.log" 2>&1 \
  || { cat "$build/configure.log"; exit 1; }
cmake --build "$build" -j 4 --target "$target" kelv_title_file >"$build/build.log" 2>&1 \
  || { tail -n 60 "$build/build.log"; exit 1; }

corpus="$build/corpus-$target"
mkdir -p "$corpus"
# One seed per card: the control byte, then the title picture.
for card in 0 1 2 3 4; do
  { printf "\\x$(printf %02x $((card | 0x10)))"; cat "$build/kelvara/REVOVEZ1.UDA"; } >"$corpus/title-$card"
done
"$build/fuzz/$target" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 "$corpus" 2>&1 | tail -n 20
