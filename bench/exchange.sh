#!/usr/bin/env bash
# Times each exchange export and import of kelvtool on a generated table against kelvtool's
# own text export and import of the same table in the same run (paired, common.sh), and
# measures each one's peak memory.
#   bench/exchange.sh                 1,000,000 records, median of 3 runs each
#   N=5000000 RUNS=1 bench/exchange.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
command -v /usr/bin/time >/dev/null || { echo "/usr/bin/time is needed" >&2; exit 1; }
targets=""
. "$root/bench/common.sh"

"$tool" import freq.txt t.mdf >/dev/null
# The JSON bookmarks go out in agency order: its index is there, as it is beside a table in use.
"$tool" reindex t.mdf >/dev/null

# peak_mb COMMAND: the most memory COMMAND held, in MB.
peak_mb() {
  /usr/bin/time -f '%M' -o peak.kb sh -c "$1" >/dev/null 2>&1
  awk '{ printf "%.0f", $1 / 1024 }' peak.kb
}

printf '%-14s %9s %9s %7s %8s  %s\n' "operation" "ours, s" "text, s" "ratio" "peak MB" "target"
for format in chirp gqrx sdrpp; do
  ext=csv
  [ "$format" = sdrpp ] && ext=json
  read -r ours text r < <(paired "rm -f out.$ext" "'$tool' $format-export t.mdf out.$ext 2>/dev/null" \
    'rm -f out.txt' "'$tool' export t.mdf out.txt")
  printf '%-14s %9s %9s %7.2f %8s  %s\n' "$format-export" "$ours" "$text" "$r" \
    "$(peak_mb "'$tool' $format-export t.mdf peak.$ext")" "<= 2.00, <= 64 MB"
  read -r ours text r < <(paired 'rm -f n.mdf' "'$tool' $format-import out.$ext n.mdf 2>/dev/null" \
    'rm -f m.mdf' "'$tool' import freq.txt m.mdf")
  printf '%-14s %9s %9s %7.2f %8s  %s\n' "$format-import" "$ours" "$text" "$r" \
    "$(peak_mb "rm -f p.mdf; '$tool' $format-import out.$ext p.mdf")" "<= 2.00, <= 64 MB"
done
printf '%-14s %9s %9s %7s %8s\n' "export" "" "" "" "$(peak_mb "'$tool' export t.mdf peak.txt")"
printf '%-14s %9s %9s %7s %8s\n' "import" "" "" "" "$(peak_mb "rm -f p.mdf; '$tool' import freq.txt p.mdf")"
