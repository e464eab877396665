#!/usr/bin/env bash
# Times the query builder headless on a generated table: a three-condition query that no
# record satisfies against the run time's full pass over the same table (both in one run
# of kelv_bench_query) and against SQLite's and DuckDB's SELECT with the same WHERE on
# the same data (DuckDB: all cores, the statement alone, bench/duckdb.sh); then Next
# through a query admitting 1 record in 1,000.
#   bench/query.sh                 1,000,000 records, median of 3 runs each
#   N=200000 RUNS=1 bench/query.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
command -v sqlite3 >/dev/null || { echo "sqlite3 is needed" >&2; exit 1; }
targets="kelv_bench_query"
. "$root/bench/common.sh"
trap '[ -z "${DUCK_PID:-}" ] || kill "$DUCK_PID" 2>/dev/null; rm -rf "$work"' EXIT
. "$root/bench/duckdb.sh"

"$tool" import freq.txt t.mdf >/dev/null
"$tool" reindex t.mdf >/dev/null
sqlite3 t.db "CREATE TABLE f(agency_nam TEXT, frequency TEXT, callsign TEXT, city TEXT, county TEXT, state TEXT, \"group\" TEXT, doorcomm TEXT)" ".import --csv freq.txt f"

where="city = 'Nowhere' OR instr(agency_nam, 'Zeppelin') > 0 OR state = 'ZZ'"
lite_all=$(median_seconds '' "sqlite3 t.db \"SELECT rowid FROM f WHERE $where\"")
lite_base=$(median_seconds '' "sqlite3 t.db 'SELECT 1'")
lite=$(awk -v a="$lite_all" -v b="$lite_base" 'BEGIN { printf "%.4f", (a > b ? a - b : a) }')
duck_table
duck_values=()
for ((i = 0; i < runs; i++)); do duck_values+=("$(duck "SELECT rowid FROM f WHERE $where")"); done
duck_close
duck_where=$(awk -v v="$(median "${duck_values[@]}")" 'BEGIN { printf "%.4f", v }')

passes=() indexed=() queries=() steps=() ratios=()
for ((i = 0; i < runs; i++)); do
  cp t.mdf q.mdf && for l in A B C D E F; do cp t$l.IDX q$l.IDX; done
  out=$("$bin/kelv_bench_query" q.mdf)
  passes+=("$(echo "$out" | awk '/^pass file order/ { print $4 }')")
  indexed+=("$(echo "$out" | awk '/^pass index order/ { print $4 }')")
  queries+=("$(echo "$out" | awk '/^query no match/ { print $4 }')")
  steps+=("$(echo "$out" | awk '/^next ms average/ { print $4 }')")
  ratios+=("$(awk -v q="${queries[$i]}" -v p="${passes[$i]}" 'BEGIN { printf "%.2f", q / p }')")
  echo "$out" | awk -v run=$((i + 1)) '/^pass|^query/ { printf "run %d: %s\n", run, $0 }' >&2
  [ "$i" -eq 0 ] && echo "$out" | grep '^Next'
done
pass=$(median "${passes[@]}")
pass_indexed=$(median "${indexed[@]}")
query=$(median "${queries[@]}")
step=$(median "${steps[@]}")
per_run=$(median "${ratios[@]}")

echo
echo "$n frequency records; median of $runs runs; seconds"
printf '%-40s %9s\n' "full pass, file order" "$pass" "full pass, index order 1" "$pass_indexed" "sqlite3 SELECT ... WHERE (less start)" "$lite" \
  "DuckDB $duck_version, all cores, statement" "$duck_where"
printf '%-40s %9s  x pass %s (<= 1.50, median of per-run ratios)  x sqlite3 %s (<= 0.50)  x DuckDB %s (<= 1.00)\n' \
  "query, 3 conditions, no match" "$query" "$per_run" "$(ratio "$query" "$lite")" "$(ratio "$query" "$duck_where")"
printf '%-40s %9s ms  (<= 1.00)\n' "Next, 1 record in 1,000, average" "$step"
