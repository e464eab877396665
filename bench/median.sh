# Sourced by the bench scripts; they set $runs.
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
