# Sourced by the bench scripts after common.sh: DuckDB beside SQLite, as a bench
# dependency only. The npm package @duckdb/node-api is installed on first use into a
# folder outside the repository (DUCKDB_MODULES, default ~/.cache/kelv-bench/duckdb);
# one node process holds the database t.duckdb in the work folder and runs statements
# sent to it, so a time is the statement's alone, with no start-up.
#   duck SQL              the statement's seconds (its result materialized)
#   duck_nanoseconds SQL  the same in nanoseconds, as run_nanoseconds gives ours
#   duck_table            loads freq.txt into table f (untimed)
command -v node >/dev/null && command -v npm >/dev/null || { echo "node and npm are needed for DuckDB" >&2; exit 1; }
duck_modules=${DUCKDB_MODULES:-${XDG_CACHE_HOME:-$HOME/.cache}/kelv-bench/duckdb}
if [ ! -d "$duck_modules/node_modules/@duckdb/node-api" ]; then
  mkdir -p "$duck_modules"
  (cd "$duck_modules" && npm install --no-audit --no-fund --silent @duckdb/node-api >/dev/null)
fi
duck_cores=$(nproc)
coproc DUCK { exec node "$root/bench/duckdb_statements.mjs" "$duck_modules" "$work/t.duckdb"; }
read -r _ duck_version <&"${DUCK[0]}"

duck() {
  local answer
  printf '%s\n' "$1" >&"${DUCK[1]}"
  read -r answer <&"${DUCK[0]}"
  # From a subshell too, a failed statement ends the whole bench.
  case $answer in error* | "") echo "duckdb: ${answer:-no answer}: $1" >&2; kill "$$"; exit 1 ;; esac
  echo "$answer"
}
# Ends the statement process: another process may then open the database.
duck_close() {
  exec {DUCK[1]}>&-
  wait "$DUCK_PID" 2>/dev/null || true
}
duck_nanoseconds() { awk -v s="$(duck "$1")" 'BEGIN { printf "%.0f", s * 1e9 }'; }

duck_columns="{'agency_nam': 'VARCHAR', 'frequency': 'VARCHAR', 'callsign': 'VARCHAR', 'city': 'VARCHAR', 'county': 'VARCHAR', 'state': 'VARCHAR', 'group': 'VARCHAR', 'doorcomm': 'VARCHAR'}"
# Durable, as our import is: the table reaches the database file.
duck_import="CREATE OR REPLACE TABLE f AS SELECT * FROM read_csv('freq.txt', header = false, quote = '\"', columns = $duck_columns); CHECKPOINT"
duck_table() { duck "$duck_import" >/dev/null; }

# duck_peak SQL: the peak memory (kB) of a node process that opens the database and runs
# SQL on all cores, node's own share included (after duck_close).
duck_peak() {
  { echo "$1" | /usr/bin/time -f '%M' node "$root/bench/duckdb_statements.mjs" "$duck_modules" "$work/t.duckdb" >/dev/null; } 2>&1 | tail -n 1
}
