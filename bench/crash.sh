#!/usr/bin/env bash
# Kills kelvtool with SIGKILL at random moments while it imports onto an existing table,
# packs and reindexes, then checks what is left with an outside reader (dbfread): the
# table must hold every old record or every new one, never a mix, and `check` must
# accept only index files that really are the complete ones. Prints one table.
#   bench/crash.sh                    1,000,000 records, 20 trials of each operation
#   N=100000 TRIALS=5 bench/crash.sh
# Run by hand; ./test does not run it. Needs python3-dbfread (apt-get install python3-dbfread).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD:-$root/build-bench}
n=${N:-1000000}
trials=${TRIALS:-20}
python=${PYTHON:-/usr/bin/python3}
"$python" -c 'import dbfread' 2>/dev/null || { echo "python3-dbfread is needed" >&2; exit 1; }

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DKELV_TESTS=OFF >/dev/null
cmake --build "$build" -j 4 --target kelvtool kelv_bench_generate kelv_bench_mark >/dev/null
tool=$build/kelvara/kelvtool
bin=$build/bench

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# A digest of every record as dbfread reads them (deletion flags included), and the count.
cat >digest.py <<'PY'
import hashlib, sys
from dbfread import DBF
try:
    table = DBF(sys.argv[1], raw=True, ignore_missing_memofile=True)
    h = hashlib.sha256()
    count = 0
    for deleted, rows in ((False, table), (True, table.deleted)):
        for record in rows:
            h.update(b'*' if deleted else b' ')
            for value in record.values():
                h.update(value)
                h.update(b'\0')
            count += 1
    print(f"{count} {h.hexdigest()}")
except Exception as e:
    print(f"unreadable {type(e).__name__}")
PY
digest() { "$python" digest.py "$1"; }
index_sums() { cat "${1%.MDF}"[A-F].IDX 2>/dev/null | sha256sum | cut -c1-16; }

# The old table, the text of a new one (every agency changed) and the states a complete
# run of each operation leaves.
"$bin/kelv_bench_generate" "$n" old.txt
sed 's/^"/"N/' old.txt >new.txt
"$tool" import old.txt OLD.MDF
"$tool" import new.txt NEW.MDF
old=$(digest OLD.MDF)
new=$(digest NEW.MDF)
cp OLD.MDF MARKED.MDF
"$bin/kelv_bench_mark" MARKED.MDF 10
marked=$(digest MARKED.MDF)
cp MARKED.MDF PACKED.MDF
"$tool" pack PACKED.MDF
packed=$(digest PACKED.MDF)
packed_indexes=$(index_sums PACKED.MDF)
cp OLD.MDF INDEXED.MDF
"$tool" reindex INDEXED.MDF
indexed_indexes=$(index_sums INDEXED.MDF)

# Seconds a command takes, for the window the kill falls into.
seconds_of() {
  local start end
  start=$(date +%s%N)
  "$@" >/dev/null 2>&1 || true
  end=$(date +%s%N)
  echo $(((end - start) / 1000000))
}

declare -A outcomes
# trial OPERATION PREPARE COMMAND EXPECT_BEFORE EXPECT_AFTER COMPLETE_INDEXES
trial() {
  local op=$1 prepare=$2 command=$3 before=$4 after=$5 complete_indexes=$6 ms pid delay state check
  eval "$prepare"
  ms=$(seconds_of bash -c "$command")
  for ((t = 1; t <= trials; t++)); do
    eval "$prepare"
    delay=$((RANDOM * RANDOM % (ms * 3 / 2 + 1)))  # some land after the end
    bash -c "exec $command" >/dev/null 2>&1 &
    pid=$!
    sleep "$((delay / 1000)).$(printf '%03d' $((delay % 1000)))"
    kill -9 "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    local now
    now=$(digest T.MDF)
    if [ "$now" = "$before" ]; then state=old
    elif [ "$now" = "$after" ]; then state=new
    else state="LOST($now)"; fi
    check=-
    if [ -n "$complete_indexes" ]; then
      if "$tool" check T.MDF >/dev/null 2>&1; then
        if [ "$(index_sums T.MDF)" = "$complete_indexes" ]; then check=fit
        else check="WRONG-FIT"; fi
      else
        check=stale
      fi
    fi
    local key="$op|$state|$check"
    outcomes[$key]=$((${outcomes[$key]:-0} + 1))
    printf '%-8s trial %2d  kill at %5d of %5d ms  table %-4s indexes %s\n' "$op" "$t" "$delay" "$ms" "$state" "$check" >&2
  done
}

trial import 'rm -f T*.IDX T.MDF.\$\$\$; cp OLD.MDF T.MDF' "'$tool' import --force new.txt T.MDF" "$old" "$new" ""
trial pack 'rm -f T*.IDX T.MDF.\$\$\$; cp MARKED.MDF T.MDF' "'$tool' pack T.MDF" "$marked" "$packed" "$packed_indexes"
trial reindex 'rm -f T*.IDX T*.\$\$\$; cp OLD.MDF T.MDF' "'$tool' reindex T.MDF" "$old" "$old" "$indexed_indexes"

echo
printf '%-8s %-10s %-10s %s\n' operation table indexes trials
for key in $(printf '%s\n' "${!outcomes[@]}" | sort); do
  IFS='|' read -r op state check <<<"$key"
  printf '%-8s %-10s %-10s %d\n' "$op" "$state" "$check" "${outcomes[$key]}"
done
echo "($n records; table old/new: every old or every new record, as dbfread reads them;"
echo " indexes: fit = check accepts and they are the complete ones, stale = check refuses them)"
