#!/usr/bin/env bash
# Times kelvtool on a generated table of frequency records against the sqlite3 command
# line on the same data, in the same run, and prints one table of ratios.
#   bench/run.sh                 1,000,000 records, median of 3 runs each
#   N=200000 RUNS=5 bench/run.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD:-$root/build-bench}
n=${N:-1000000}
runs=${RUNS:-3}

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DKELV_TESTS=OFF >/dev/null
cmake --build "$build" -j 4 --target kelvtool kelv_bench_generate kelv_bench_scan kelv_bench_mark >/dev/null
tool=$build/kelvara/kelvtool
bin=$build/bench
command -v sqlite3 >/dev/null || { echo "sqlite3 is needed" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
"$bin/kelv_bench_generate" "$n" freq.txt

# median_seconds PREPARE COMMAND: runs PREPARE (untimed) then COMMAND, $runs times.
median_seconds() {
  local prepare=$1 command=$2 times=() start end
  for ((i = 0; i < runs; i++)); do
    eval "$prepare"
    start=$(date +%s%N)
    eval "$command" >/dev/null
    end=$(date +%s%N)
    times+=($((end - start)))
  done
  printf '%s\n' "${times[@]}" | sort -n | awk -v r="$runs" 'NR == int((r + 1) / 2) { printf "%.3f", $1 / 1e9 }'
}

cat >schema.sql <<'SQL'
CREATE TABLE f(agency_nam TEXT, frequency TEXT, callsign TEXT, city TEXT, county TEXT,
               state TEXT, "group" TEXT, doorcomm TEXT);
.import --csv freq.txt f
SQL

ours_import=$(median_seconds 'rm -f t.mdf' "'$tool' import freq.txt t.mdf")
lite_import=$(median_seconds 'rm -f t.db' "sqlite3 t.db <schema.sql")
ours_export=$(median_seconds 'rm -f out.txt' "'$tool' export t.mdf out.txt")
lite_export=$(median_seconds 'rm -f out.csv' "sqlite3 -csv t.db 'SELECT * FROM f' >out.csv")
ours_scan=$(median_seconds 'cat t.mdf >/dev/null' "'$bin/kelv_bench_scan' t.mdf")
cache_read=$(median_seconds 'cat t.mdf >/dev/null' "cat t.mdf")
ours_pack=$(median_seconds "cp t.mdf p.mdf && '$bin/kelv_bench_mark' p.mdf 10" "'$tool' pack p.mdf")

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }'; }
size=$(stat -c %s t.mdf)
echo "$n frequency records, table $((size / 1048576)) MiB; median of $runs runs; seconds"
printf '%-26s %9s %-18s %9s %7s  %s\n' operation ours against seconds ratio target
printf '%-26s %9s %-18s %9s %7s  %s\n' "import from text" "$ours_import" "sqlite3 .import" "$lite_import" "$(ratio "$ours_import" "$lite_import")" "<= 0.50"
printf '%-26s %9s %-18s %9s %7s  %s\n' "export to text" "$ours_export" "sqlite3 -csv" "$lite_export" "$(ratio "$ours_export" "$lite_export")" "<= 0.50"
printf '%-26s %9s %-18s %9s %7s  %s\n' "full pass, two fields" "$ours_scan" "cat (page cache)" "$cache_read" "$(ratio "$ours_scan" "$cache_read")" "<= 2.00"
printf '%-26s %9s %-18s %9s %7s  %s\n' "pack, 10% deleted" "$ours_pack" "-" "-" "-" "-"
