#!/usr/bin/env bash
# Builds every fuzz target with clang and libFuzzer and runs each briefly on a scratch
# copy of its seeds (the title picture too, for the picture loader).
# usage: run-brief.sh CLANGXX SOURCE_DIR BUILD_DIR SECONDS
set -euo pipefail
clangxx=$1 source=$2 build=$3 seconds=$4

mkdir -p "$build"
# The run time needs std::source_location, which clang before 15 cannot compile.
if ! printf '#include <source_location>\nauto w = std::source_location::current();\n' |
    "$clangxx" -std=c++20 -x c++ -fsyntax-only - 2>/dev/null; then
  echo "skipped: $clangxx cannot compile std::source_location"
  exit 77
fi
cmake -S "$source" -B "$build" -DCMAKE_CXX_COMPILER="$clangxx" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKELV_SANITIZE=ON -DKELV_FUZZ=ON -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link" \
  -DKELV_TESTS=OFF -DKELV_BENCH=OFF >"$build/configure.log" 2>&1 \
  || { cat "$build/configure.log"; exit 1; }

for src in "$source"/fuzz/*_fuzz.cpp; do
  target=$(basename "$src" .cpp)
  name=${target%_fuzz}
  cmake --build "$build" -j 4 --target "$target" >"$build/build-$target.log" 2>&1 \
    || { tail -n 60 "$build/build-$target.log"; exit 1; }
  corpus="$build/corpus-$name"
  mkdir -p "$corpus"
  cp -n "$source/fuzz/corpus/$name/"* "$corpus/" 2>/dev/null || true
  if [ "$name" = slide ]; then
    cmake --build "$build" -j 4 --target kelv_title_file >>"$build/build-$target.log" 2>&1
    # One seed per card: the control byte, then the title picture.
    for card in 0 1 2 3 4; do
      { printf "\\x$(printf %02x $((card | 0x10)))"; cat "$build/kelvara/REVOVEZ1.UDA"; } >"$corpus/title-$card"
    done
  fi
  echo "== $target"
  max_len=4096
  [ "$name" != index ] || max_len=65536
  "$build/fuzz/$target" -max_total_time="$seconds" -max_len="$max_len" -timeout=20 -rss_limit_mb=2048 "$corpus" 2>&1 | tail -n 5
done
