#!/usr/bin/env bash
# Fuzzes one libFuzzer program briefly on a scratch copy of its seeds (the picture
# loader also on the title picture, once per display card).
# usage: run-brief.sh FUZZER SEED_DIR SCRATCH_DIR SECONDS TITLE_PICTURE
set -euo pipefail
fuzzer=$1 seeds=$2 corpus=$3 seconds=$4 title=$5
name=$(basename "$fuzzer" _fuzz)

mkdir -p "$corpus"
cp -n "$seeds/"* "$corpus/" 2>/dev/null || true
if [ "$name" = slide ]; then
  # One seed per card: the control byte, then the title picture.
  for card in 0 1 2 3 4; do
    { printf "\\x$(printf %02x $((card | 0x10)))"; cat "$title"; } >"$corpus/title-$card"
  done
fi
max_len=4096
[ "$name" != index ] || max_len=65536  # index inputs are files of several 4096-byte pages
log="$corpus.log"
# libFuzzer stops once the whole seconds since its start exceed the limit: one more than
# the limit.
limit=$((seconds > 1 ? seconds - 1 : 1))
if ! "$fuzzer" -max_total_time="$limit" -max_len="$max_len" -timeout=20 -rss_limit_mb=2048 "$corpus" >"$log" 2>&1; then
  tail -n 60 "$log"
  exit 1
fi
tail -n 5 "$log"
