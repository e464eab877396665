#!/usr/bin/env bash
# Times kelvtool on a generated table of frequency records against the sqlite3 command
# line on the same data, in the same run, and prints one table of ratios; then against
# DuckDB (bench/duckdb.sh: all cores, the statement alone inside one process) and the
# full pass against the machine's limit for it.
#   bench/run.sh                 1,000,000 records, median of 3 runs each
#   N=200000 RUNS=5 bench/run.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
command -v sqlite3 >/dev/null || { echo "sqlite3 is needed" >&2; exit 1; }
command -v tmux >/dev/null || { echo "tmux is needed" >&2; exit 1; }
targets="kelv35 kelv_title_file kelv_bench_scan kelv_bench_mark kelv_bench_indexed kelv_bench_screens"
. "$root/bench/common.sh"
trap 'tmux kill-session -t kelvbench$$ 2>/dev/null || true; [ -z "${DUCK_PID:-}" ] || kill "$DUCK_PID" 2>/dev/null; rm -rf "$work"' EXIT
. "$root/bench/duckdb.sh"

cat >schema.sql <<'SQL'
CREATE TABLE f(agency_nam TEXT, frequency TEXT, callsign TEXT, city TEXT, county TEXT,
               state TEXT, "group" TEXT, doorcomm TEXT);
.import --csv freq.txt f
SQL

# Each comparison runs ours and the other in turn (paired, common.sh): its ratio is the
# median of the pairs' ratios.
read -r ours_import lite_import r_import < <(paired 'rm -f t.mdf' "'$tool' import freq.txt t.mdf" \
  'rm -f t.db' "sqlite3 t.db <schema.sql")
read -r ours_export lite_export r_export < <(paired 'rm -f out.txt' "'$tool' export t.mdf out.txt" \
  'rm -f out.csv' "sqlite3 -csv t.db 'SELECT * FROM f' >out.csv")
# The full pass and the limit, each the best of several runs inside one process.
scan=$("$bin/kelv_bench_scan" t.mdf)
scan_value() { echo "$scan" | awk -v k="$1" '$1 " " $2 == k { print $3 }'; }
ours_pack=$(median_seconds "cp t.mdf p.mdf && '$bin/kelv_bench_mark' p.mdf 10" "'$tool' pack p.mdf")
cp t.mdf p.mdf && "$bin/kelv_bench_mark" p.mdf 10 >/dev/null
ours_pack_peak=$( { /usr/bin/time -f '%M' "$tool" pack p.mdf >/dev/null; } 2>&1 | tail -n 1)

# median_value PREPARE COMMAND: like median_seconds, for a COMMAND that prints its own
# timing (seconds) on stdout.
median_value() {
  local prepare=$1 command=$2 values=()
  for ((i = 0; i < runs; i++)); do
    eval "$prepare"
    values+=("$(eval "$command" 2>/dev/null)")
  done
  awk -v v="$(median "${values[@]}")" 'BEGIN { printf "%.6f", v }'
}

# Indexes: ours on the six keys against SQLite's CREATE INDEX on the same columns.
cat >indexes.sql <<'SQL'
CREATE INDEX i1 ON f(agency_nam, frequency);
CREATE INDEX i2 ON f(frequency, agency_nam);
CREATE INDEX i3 ON f(callsign, agency_nam, frequency);
CREATE INDEX i4 ON f(city, agency_nam, frequency);
CREATE INDEX i5 ON f("group", agency_nam, frequency);
CREATE INDEX i6 ON f(position);
SQL
with_position="cp t.db ti.db && sqlite3 ti.db \"ALTER TABLE f ADD COLUMN position TEXT DEFAULT ''\""
read -r ours_build lite_build r_build < <(paired 'rm -f t[A-F].IDX' "'$tool' reindex t.mdf" \
  "$with_position" "sqlite3 ti.db <indexes.sql")
ours_peak=$( { /usr/bin/time -f '%M' "$tool" reindex t.mdf >/dev/null; } 2>&1 | tail -n 1)
eval "$with_position"
lite_peak=$( { /usr/bin/time -f '%M' sqlite3 ti.db <indexes.sql >/dev/null; } 2>&1 | tail -n 1)
key_bytes=$((n * (35 + 35 + 43 + 55 + 55 + 3)))

# 10,000 partial-key seeks in order 1: beginnings of agency names taken from the data.
awk -F'"' -v step=$((n / 10000 > 0 ? n / 10000 : 1)) 'NR % step == 0 { print substr($2, 1, 9) }' freq.txt |
  head -n 10000 >prefixes.txt
seeks=$(wc -l <prefixes.txt)
sqlite3 ti.db "CREATE TABLE p(x TEXT)" ".import prefixes.txt p"
ours_seek=$(median_value '' "'$bin/kelv_bench_indexed' t.mdf seeks prefixes.txt")
lite_seek_all=$(median_seconds '' "sqlite3 ti.db \"SELECT count((SELECT rowid FROM f WHERE agency_nam >= x AND agency_nam < x || char(1114111) ORDER BY agency_nam, frequency LIMIT 1)) FROM p\"")
lite_base=$(median_seconds '' "sqlite3 ti.db 'SELECT count(x) FROM p'")
lite_seek=$(awk -v a="$lite_seek_all" -v b="$lite_base" 'BEGIN { printf "%.6f", (a > b ? a - b : 0) }')

# Every record in order 1, reading a field that is not part of the key.
ours_skip=$(median_value '' "'$bin/kelv_bench_indexed' t.mdf skip")
lite_skip=$(median_seconds '' "sqlite3 ti.db 'SELECT sum(length(city)) FROM (SELECT city FROM f INDEXED BY i1 ORDER BY agency_nam, frequency)'")

# Three conditions over every record; ours lists the passing records in order 1.
read -r ours_filter lite_filter r_filter < <(paired '' "'$tool' query t.mdf 'state=\"MA\" .and. group=\"FIRE\" .and. city<>\"Milford\"'" \
  '' "sqlite3 t.db \"SELECT rowid FROM f WHERE substr(state, 1, 2) = 'MA' AND substr(\\\"group\\\", 1, 4) = 'FIRE' AND substr(city, 1, 7) <> 'Milford'\"")

# 1,000 records, each replaced on its own with all six indexes kept current.
updates=1000
awk -v n="$n" -v u="$updates" 'BEGIN { print "BEGIN;"; for (i = 0; i < u; i++) printf "UPDATE f SET agency_nam = %cReplaced Agency %d%c WHERE rowid = %d;\n", 39, i, 39, (i * 7919) % n + 1; print "COMMIT;" }' >update.sql
# The copies reach the disk first: the first change's durable marks must not wait for them.
copy_indexed='cp t.mdf r.mdf && for l in A B C D E F; do cp t$l.IDX r$l.IDX; done && sync'
ours_update=$(median_value "$copy_indexed" "'$bin/kelv_bench_indexed' r.mdf replace $updates")
ours_update_warm=$(median_value "$copy_indexed" "'$bin/kelv_bench_indexed' r.mdf replace-warm $updates")
lite_update_all=$(median_seconds 'cp ti.db tu.db && sync' "sqlite3 tu.db <update.sql")
lite_update_base=$(median_seconds 'cp ti.db tu.db && sync' "sqlite3 tu.db 'SELECT 1'")

# Opening with the six indexes (a seek that finds nothing), a seek that finds one
# agency's records, and the whole-index check against reading the index files. The
# indexes note a table file whose change time lies two seconds back: an open then
# reads no record.
sleep 2
"$tool" seek t.mdf 1 '~' >/dev/null
ours_open=$(median_seconds '' "'$tool' seek t.mdf 1 '~'")
one_prefix=$(head -n 1 freq.txt | cut -d '"' -f 2)
read -r ours_seek_one lite_seek_one r_seek_one < <(paired '' "'$tool' seek t.mdf 1 '$one_prefix'" \
  '' "sqlite3 ti.db \"SELECT rowid FROM f WHERE agency_nam = '$one_prefix' ORDER BY agency_nam, frequency\"")
read -r ours_check index_read r_check < <(paired '' "'$tool' check t.mdf" '' "cat t[A-F].IDX")

# Queries in order 1: ours against SQLite's faster of a plain table and one with the
# six indexes.
query_3='state="MA" .and. (group="FIRE" .or. group="EMS" .or. group="HAM")'
where_3="state = 'MA' AND [group] IN ('FIRE', 'EMS', 'HAM')"
query_89='frequency<>"1"'
where_89="substr(frequency, 1, 1) <> '1'"
# ordered_pairs FILTER WHERE: "ours best ratio", ours paired with each SQLite table in
# turn; the ratio over the faster is the larger of the two.
ordered_pairs() {
  local ours plain r_plain indexed r_indexed
  read -r ours plain r_plain < <(paired '' "'$tool' query t.mdf '$1'" \
    '' "sqlite3 t.db \"SELECT rowid FROM f WHERE $2 ORDER BY agency_nam, frequency\"")
  read -r _ indexed r_indexed < <(paired '' "'$tool' query t.mdf '$1'" \
    '' "sqlite3 ti.db \"SELECT rowid FROM f WHERE $2 ORDER BY agency_nam, frequency\"")
  awk -v o="$ours" -v a="$plain" -v ra="$r_plain" -v b="$indexed" -v rb="$r_indexed" \
    'BEGIN { printf "%s %.3f %.4f\n", o, (a < b ? a : b), (ra > rb ? ra : rb) }'
}
read -r ours_q3 lite_q3 r_q3 < <(ordered_pairs "$query_3" "$where_3")
read -r ours_q89 lite_q89 r_q89 < <(ordered_pairs "$query_89" "$where_89")
ours_q89_peak=$( { /usr/bin/time -f '%M' "$tool" query t.mdf "$query_89" >/dev/null; } 2>&1 | tail -n 1)
passing_3=$("$tool" query t.mdf "$query_3" | wc -l)
passing_89=$("$tool" query t.mdf "$query_89" | wc -l)
passing_f=$("$tool" query t.mdf 'state="MA" .and. group="FIRE" .and. city<>"Milford"' | wc -l)

# Against DuckDB: ours (the whole command) and its statement in turn, then its statements
# again on one thread. The order 1 queries as above; the seek as the one above.
filter_3='state="MA" .and. group="FIRE" .and. city<>"Milford"'
where_f="substr(state, 1, 2) = 'MA' AND substr(\"group\", 1, 4) = 'FIRE' AND substr(city, 1, 7) <> 'Milford'"
duck_filter="SELECT rowid FROM f WHERE $where_f"
duck_q3="SELECT rowid FROM f WHERE ${where_3//\[group\]/\"group\"} ORDER BY agency_nam, frequency"
duck_q89="SELECT rowid FROM f WHERE $where_89 ORDER BY agency_nam, frequency"
duck_export="COPY (SELECT agency_nam, frequency, callsign, city, county, state, \"group\", doorcomm FROM f) TO 'd.csv' (HEADER false)"
duck_drop="DROP INDEX IF EXISTS i1; DROP INDEX IF EXISTS i2; DROP INDEX IF EXISTS i3; DROP INDEX IF EXISTS i4; DROP INDEX IF EXISTS i5; DROP INDEX IF EXISTS i6"
duck_build="$(tr '\n' ' ' <indexes.sql)"
duck_seek="SELECT rowid FROM f WHERE starts_with(agency_nam, '$one_prefix') ORDER BY agency_nam, frequency"
time_b=duck_nanoseconds
read -r d_ours_import d_import rd_import < <(paired 'rm -f d.mdf' "'$tool' import freq.txt d.mdf" '' "$duck_import")
read -r d_ours_export d_export rd_export < <(paired 'rm -f out.txt' "'$tool' export t.mdf out.txt" 'rm -f d.csv' "$duck_export")
read -r d_ours_filter d_filter rd_filter < <(paired '' "'$tool' query t.mdf '$filter_3'" '' "$duck_filter")
read -r d_ours_q3 d_q3 rd_q3 < <(paired '' "'$tool' query t.mdf '$query_3'" '' "$duck_q3")
read -r d_ours_q89 d_q89 rd_q89 < <(paired '' "'$tool' query t.mdf '$query_89'" '' "$duck_q89")
duck "ALTER TABLE f ADD COLUMN position VARCHAR DEFAULT ''" >/dev/null
read -r d_ours_build d_build rd_build < <(paired 'rm -f d[A-F].IDX' "'$tool' reindex d.mdf" "duck \"\$duck_drop\" >/dev/null" "$duck_build")
read -r d_ours_seek d_seek rd_seek < <(paired '' "'$tool' seek t.mdf 1 '$one_prefix'" '' "$duck_seek")
unset time_b
# median_duck PREPARE SQL_VARIABLE: the median seconds of that statement (median_value).
median_duck() { printf '%.3f' "$(median_value "$1" "duck \"\$$2\"")"; }
duck "threads 1" >/dev/null
d1_import=$(median_duck '' duck_import)
duck "ALTER TABLE f ADD COLUMN position VARCHAR DEFAULT ''" >/dev/null
d1_export=$(median_duck 'rm -f d.csv' duck_export)
d1_filter=$(median_duck '' duck_filter)
d1_q3=$(median_duck '' duck_q3)
d1_q89=$(median_duck '' duck_q89)
d1_build=$(median_duck "duck \"\$duck_drop\" >/dev/null" duck_build)
d1_seek=$(median_duck '' duck_seek)
duck_close
# Peaks (kB): ours the whole command, DuckDB a node process that runs the statement.
peak() { { /usr/bin/time -f '%M' "$@" >/dev/null; } 2>&1 | tail -n 1; }
rm -f d.mdf d[A-F].IDX
p_import=$(peak "$tool" import freq.txt d.mdf)
p_export=$(peak "$tool" export t.mdf out.txt)
p_filter=$(peak "$tool" query t.mdf "$filter_3")
p_q3=$(peak "$tool" query t.mdf "$query_3")
p_q89=$(peak "$tool" query t.mdf "$query_89")
p_build=$(peak "$tool" reindex d.mdf)
p_seek=$(peak "$tool" seek t.mdf 1 "$one_prefix")
dp_node=$(duck_peak "SELECT 1")
dp_export=$(duck_peak "$duck_export")
dp_filter=$(duck_peak "$duck_filter")
dp_q3=$(duck_peak "$duck_q3")
dp_q89=$(duck_peak "$duck_q89")
dp_build=$(duck_peak "$duck_drop; $duck_build")
dp_seek=$(duck_peak "$duck_seek")
rm -f t.duckdb t.duckdb.wal
dp_import=$(duck_peak "$duck_import")

# Start-up to the main screen in a terminal, keys cutting the title short: a program
# folder with this table against one with 1,000 records.
startup_seconds() {
  local folder=$1 session=kelvbench$$ start end
  tmux new-session -d -s "$session" -x 80 -y 25 -c "$folder" ./kelv35
  start=$(date +%s%N)
  until tmux capture-pane -p -t "$session" 2>/dev/null | grep -q 'For The Demanding Listener'; do
    tmux send-keys -t "$session" Space 2>/dev/null
    sleep 0.01
  done
  end=$(date +%s%N)
  tmux kill-session -t "$session"
  awk -v t=$((end - start)) 'BEGIN { printf "%.3f", t / 1e9 }'
}
make_folder() {  # make_folder FOLDER TEXT: the program folder with KELV.MDF from TEXT
  cp -r "$build/kelvara" "$1"
  "$tool" import "$2" "$1/KELV.MDF" >/dev/null
  "$tool" reindex "$1/KELV.MDF" >/dev/null
}
head -n 1000 freq.txt >small.txt
make_folder small small.txt
make_folder large freq.txt
sleep 2
"$tool" seek small/KELV.MDF 1 '~' >/dev/null
"$tool" seek large/KELV.MDF 1 '~' >/dev/null
# The two folders in turn; the difference is the median of the pairs' differences.
small_times=() large_times=() more_times=()
for ((i = 0; i < runs; i++)); do
  small_times+=("$(startup_seconds small)")
  large_times+=("$(startup_seconds large)")
  more_times+=("$(awk -v a="${large_times[-1]}" -v b="${small_times[-1]}" 'BEGIN { printf "%.3f", a - b }')")
done
startup_small=$(median "${small_times[@]}")
startup_large=$(median "${large_times[@]}")
startup_more=$(median "${more_times[@]}")

percent() { awk -v k="$1" -v n="$n" 'BEGIN { printf "%.1f%%", k * 100 / n }'; }
shown() { awk -v r="$1" 'BEGIN { printf "%.2f", r }'; }
size=$(stat -c %s t.mdf)
echo "$n frequency records, table $((size / 1048576)) MiB; median of $runs runs (ratios: of $runs interleaved pairs); seconds"
printf '%-26s %9s %-18s %9s %7s  %s\n' operation ours against seconds ratio target
printf '%-26s %9s %-18s %9s %7s  %s\n' "import from text" "$ours_import" "sqlite3 .import" "$lite_import" "$(shown "$r_import")" "<= 0.50"
printf '%-26s %9s %-18s %9s %7s  %s\n' "export to text" "$ours_export" "sqlite3 -csv" "$lite_export" "$(shown "$r_export")" "<= 0.50"
printf '%-26s %9s %-18s %9s %7s  %s\n' "pack, 10% deleted" "$ours_pack" "-" "-" "-" "-"
printf '%-26s %9s %-18s %9s %7s  %s\n' "  its peak, MB" "$((ours_pack_peak / 1024))" "-" "-" "-" "< 400 at 5M"

per_us() { awk -v t="$1" -v k="$2" 'BEGIN { printf "%.2f", t * 1e6 / k }'; }
lite_update=$(awk -v a="$lite_update_all" -v b="$lite_update_base" 'BEGIN { printf "%.6f", (a > b ? a - b : 0) }')
printf '%-26s %9s %-18s %9s %7s  %s\n' "build six indexes" "$ours_build" "CREATE INDEX x6" "$lite_build" "$(shown "$r_build")" "<= 0.30"
printf '%-26s %9s %-18s %9s %7s  %s\n' "  its peak, MB" "$((ours_peak / 1024))" "sqlite3 peak" "$((lite_peak / 1024))" "-" "< 400 at 5M"
printf '%-26s %9s %-18s %9s %7s  %s\n' "seek, us each ($seeks)" "$(per_us "$ours_seek" "$seeks")" "prefix lookup" "$(per_us "$lite_seek" "$seeks")" "$(ratio "$ours_seek" "$lite_seek")" "<= 1.00, < 2 us"
printf '%-26s %9s %-18s %9s %7s  %s\n' "skip all, index order" "$(printf '%.3f' "$ours_skip")" "ORDER BY (index)" "$lite_skip" "$(ratio "$ours_skip" "$lite_skip")" "-"
printf '%-26s %9s %-18s %9s %7s  %s\n' "filter, 3 conditions, $(percent "$passing_f")" "$ours_filter" "WHERE scan" "$lite_filter" "$(shown "$r_filter")" "<= 0.40"
printf '%-26s %9s %-18s %9s %7s  %s\n' "open, six indexes" "$ours_open" "-" "-" "-" "<= 0.05 (1M), 0.2 (5M)"
printf '%-26s %9s %-18s %9s %7s  %s\n' "kelvtool seek, one agency" "$ours_seek_one" "WHERE = ORDER BY" "$lite_seek_one" "$(shown "$r_seek_one")" "<= 0.02 s at 5M"
printf '%-26s %9s %-18s %9s %7s  %s\n' "check six indexes" "$ours_check" "cat index files" "$index_read" "$(shown "$r_check")" "<= 3.00"
printf '%-26s %9s %-18s %9s %7s  %s\n' "query order 1, $(percent "$passing_3")" "$ours_q3" "ORDER BY (best)" "$lite_q3" "$(shown "$r_q3")" "<= 0.50"
printf '%-26s %9s %-18s %9s %7s  %s\n' "query order 1, $(percent "$passing_89")" "$ours_q89" "ORDER BY (best)" "$lite_q89" "$(shown "$r_q89")" "<= 0.50"
printf '%-26s %9s %-18s %9s %7s  %s\n' "  its peak, MB" "$((ours_q89_peak / 1024))" "-" "-" "-" "<= 64 at 5M"
printf '%-26s %9s %-18s %9s %7s  %s\n' "start-up, title cut short" "$startup_large" "1,000 records" "$startup_small" "$(awk -v d="$startup_more" 'BEGIN { printf "%+.3f", d }')" "<= +0.30 s (1M)"
printf '%-26s %9s %-18s %9s %7s  %s\n' "replace, us each (6 idx)" "$(per_us "$ours_update" "$updates")" "UPDATE (6 idx)" "$(per_us "$lite_update" "$updates")" "$(ratio "$ours_update" "$lite_update")" "< 20 us"
printf '%-26s %9s %-18s %9s %7s  %s\n' "  the same, warm pages" "$(per_us "$ours_update_warm" "$updates")" "-" "-" "-" "< 20 us"
printf '%-26s %9s %-18s %9s %7s  %s\n' "build peak, x key bytes" "$(awk -v m="$ours_peak" -v k="$key_bytes" 'BEGIN { printf "%.2f", m * 1024 / k }')" "sqlite3 peak" "$(awk -v m="$lite_peak" -v k="$key_bytes" 'BEGIN { printf "%.2f", m * 1024 / k }')" "-" "< 3.00"

echo
echo "against DuckDB $duck_version, all $duck_cores cores, the statement alone (ratios: of $runs interleaved pairs); seconds; peaks MB"
mb() { echo $(( $1 / 1024 )); }
printf '%-26s %8s %8s %7s %8s  %-8s %6s %6s\n' operation ours duckdb ratio "1 thread" target "peak" "duckdb"
duck_row() {  # duck_row LABEL OURS DUCK RATIO ONE_THREAD TARGET PEAK DUCK_PEAK
  printf '%-26s %8s %8s %7s %8s  %-8s %6s %6s\n' "$1" "$2" "$3" "$(shown "$4")" "$5" "$6" "$(mb "$7")" "$(mb "$8")"
}
duck_row "import (durable)" "$d_ours_import" "$d_import" "$rd_import" "$d1_import" "<= 0.50" "$p_import" "$dp_import"
duck_row "export to text" "$d_ours_export" "$d_export" "$rd_export" "$d1_export" "<= 1.00" "$p_export" "$dp_export"
duck_row "filter, 3 conditions" "$d_ours_filter" "$d_filter" "$rd_filter" "$d1_filter" "<= 1.50" "$p_filter" "$dp_filter"
duck_row "query order 1, $(percent "$passing_3")" "$d_ours_q3" "$d_q3" "$rd_q3" "$d1_q3" "<= 1.00" "$p_q3" "$dp_q3"
duck_row "query order 1, $(percent "$passing_89")" "$d_ours_q89" "$d_q89" "$rd_q89" "$d1_q89" "<= 1.00" "$p_q89" "$dp_q89"
duck_row "build six indexes" "$d_ours_build" "$d_build" "$rd_build" "$d1_build" "<= 0.20" "$p_build" "$dp_build"
duck_row "seek, one agency ($(wc -l < <("$tool" seek t.mdf 1 "$one_prefix")))" "$d_ours_seek" "$d_seek" "$rd_seek" "$d1_seek" "<= 1.00" "$p_seek" "$dp_seek"
echo "  (a DuckDB peak includes node's own: $(mb "$dp_node") MB for SELECT 1; queries: ours <= 64 MB at 5M)"
echo
echo "full pass over the table (two fields of every record) against touching every cache line of it, page cache; seconds"
printf '%-26s %9s %9s %7s  %s\n' "" pass limit ratio target
printf '%-26s %9s %9s %7s  %s\n' "all $(scan_value 'threads used') threads" "$(scan_value 'pass all')" "$(scan_value 'touch all')" \
  "$(ratio "$(scan_value 'pass all')" "$(scan_value 'touch all')")" "<= 1.50"
printf '%-26s %9s %9s %7s  %s\n' "one thread" "$(scan_value 'pass one')" "$(scan_value 'touch one')" \
  "$(ratio "$(scan_value 'pass one')" "$(scan_value 'touch one')")" "-"

# The screens over the real procedures, headless, on a copy (the run changes it).
echo
echo "screens, milliseconds per step"
cp t.mdf s.mdf && for l in A B C D E F; do cp t$l.IDX s$l.IDX; done
"$bin/kelv_bench_screens" s.mdf
