# Sourced by the bench scripts once they set root and targets: a release build of
# kelvtool, the generator and the targets in build-bench/ (BUILD= to change), a work
# folder that goes when the script ends, N (default 1,000,000) generated frequency
# records in freq.txt there, and median_seconds over RUNS (default 3) runs.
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
