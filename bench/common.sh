# Sourced by the bench scripts once they set root and targets: a release build of
# kelvtool, the generator and the targets in build-bench/ (BUILD= to change), a work
# folder that goes when the script ends, N (default 1,000,000) generated frequency
# records in freq.txt there, and median_seconds and paired over RUNS (default 3) runs.
build=${BUILD:-$root/build-bench}
n=${N:-1000000}
runs=${RUNS:-3}

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DKELV_TESTS=OFF >/dev/null
# shellcheck disable=SC2086  # the targets are words
cmake --build "$build" -j 4 --target kelvtool kelv_bench_generate $targets >/dev/null
tool=$build/kelvara/kelvtool
bin=$build/bench

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
"$bin/kelv_bench_generate" "$n" freq.txt

# run_nanoseconds COMMAND: one timed run, its output thrown away. The clock is the
# shell's own: starting date(1) on either side would add a process start to each run.
run_nanoseconds() {
  local start end
  start=$EPOCHREALTIME
  eval "$1" >/dev/null
  end=$EPOCHREALTIME
  echo $(((${end//[!0-9]/} - ${start//[!0-9]/}) * 1000))
}

# median WORD...: the median of numbers, the lower middle one for an even count.
median() {
  printf '%s\n' "$@" | sort -g | awk -v r="$#" 'NR == int((r + 1) / 2) { print }'
}

# ratio A B: A / B to two places, "-" when B is 0.
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }'; }

# median_seconds PREPARE COMMAND: runs PREPARE (untimed) then COMMAND, $runs times.
median_seconds() {
  local prepare=$1 command=$2 times=()
  for ((i = 0; i < runs; i++)); do
    eval "$prepare"
    times+=("$(run_nanoseconds "$command")")
  done
  awk -v t="$(median "${times[@]}")" 'BEGIN { printf "%.3f", t / 1e9 }'
}

# paired PREPARE_A COMMAND_A PREPARE_B COMMAND_B: the two in turn, A B A B ..., $runs
# pairs, each after its PREPARE (untimed). Prints "seconds_a seconds_b ratio": the
# medians of each and the median of the pair-by-pair ratio A/B, which holds when the
# machine's speed drifts during the run. time_b=FUNCTION times B another way (given
# COMMAND_B, it prints nanoseconds), as duck_nanoseconds does for a DuckDB statement.
paired() {
  local a b times_a=() times_b=() ratios=()
  for ((i = 0; i < runs; i++)); do
    eval "$1"
    a=$(run_nanoseconds "$2")
    eval "$3"
    b=$(${time_b:-run_nanoseconds} "$4")
    times_a+=("$a")
    times_b+=("$b")
    ratios+=("$(awk -v a="$a" -v b="$b" 'BEGIN { printf "%.6f", (b > 0 ? a / b : 0) }')")
  done
  awk -v a="$(median "${times_a[@]}")" -v b="$(median "${times_b[@]}")" -v r="$(median "${ratios[@]}")" \
    'BEGIN { printf "%.3f %.3f %.4f\n", a / 1e9, b / 1e9, r }'
}
