#!/usr/bin/env bash
# Times the browse grid's keys, with and without a group filter admitting 1 record in
# 1,000, and Merge Another File of a 3.50 source of N records into a table of N, against
# kelvtool import of N plus kelvtool reindex of 2N in the same run.
#   bench/browse_merge.sh                 1,000,000 records, median of 3 runs each
#   N=200000 RUNS=1 bench/browse_merge.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
targets="kelv_bench_browse"
. "$root/bench/common.sh"

cat freq.txt freq.txt >twice.txt
"$tool" import twice.txt two.mdf
tool_import=$(median_seconds 'rm -f t.mdf' "'$tool' import freq.txt t.mdf")
tool_reindex=$(median_seconds 'rm -f two[A-F].IDX' "'$tool' reindex two.mdf")
"$tool" reindex t.mdf >/dev/null
cp t.mdf SOURCE.MDF

merges=()
for ((i = 0; i < runs; i++)); do
  cp t.mdf m.mdf && for l in A B C D E F; do cp t$l.IDX m$l.IDX; done
  out=$("$bin/kelv_bench_browse" m.mdf SOURCE.MDF)
  [ "$i" -eq 0 ] && echo "$out" | grep '^grid'
  merges+=("$(echo "$out" | awk '/^merge seconds/ { print $3 }')")
  echo "$out" | grep '^merge' >&2
done
merge=$(printf '%s\n' "${merges[@]}" | sort -g | awk -v r="$runs" 'NR == int((r + 1) / 2)')
against=$(awk -v a="$tool_import" -v b="$tool_reindex" 'BEGIN { printf "%.3f", a + b }')
echo
echo "$n records merged into $n; median of $runs runs; seconds"
printf '%-34s %9s\n' "kelvtool import of N" "$tool_import" "kelvtool reindex of 2N" "$tool_reindex"
printf '%-34s %9s  ratio %s  target <= 2.00\n' "Merge Another File (3.50 source)" "$merge" \
  "$(awk -v a="$merge" -v b="$against" 'BEGIN { printf "%.2f", a / b }')"
