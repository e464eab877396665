#!/usr/bin/env bash
# Times the File menu's procedures, driven over a headless program context, against
# kelvtool on the same data in the same run, and prints the ratios.
#   bench/file_menu.sh                 1,000,000 records, median of 3 runs each
#   N=200000 RUNS=5 bench/file_menu.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
targets="kelv_bench_mark kelv_bench_file_menu"
. "$root/bench/common.sh"
menu=$bin/kelv_bench_file_menu

# Twelve columns: four others before the eight of a sequential file.
awk '{ print "\"one\",\"two\",\"three\",\"four\"," $0 }' freq.txt >wide.txt
"$tool" import freq.txt base.mdf

# Every tenth record marked deleted; the menu opens the table with fitting indexes.
marked="cp base.mdf p.mdf && '$bin/kelv_bench_mark' p.mdf 10"
tool_reindex=$(median_seconds "$marked" "'$tool' pack p.mdf && '$tool' reindex p.mdf")
menu_reindex=$(median_seconds "$marked && '$tool' reindex p.mdf" "'$menu' reindex p")
tool_export=$(median_seconds 'rm -f out.txt' "'$tool' export base.mdf out.txt")
menu_export=$(median_seconds 'rm -f out.TXT' "'$menu' export base out")
tool_import=$(median_seconds 'rm -f t.mdf' "'$tool' import freq.txt t.mdf")
menu_import=$(median_seconds 'rm -f t.MDF' "'$menu' import freq t")
tool_wide=$(median_seconds 'rm -f w.mdf' "'$tool' import wide.txt w.mdf")
menu_wide=$(median_seconds 'rm -f dst.TXT' "'$menu' reorganize wide dst 12 5 6 7 8 9 10 11 12")
# The reorganised file is the sequential file it was made from.
cmp -s dst.TXT freq.txt || echo "reorganised file differs from freq.txt" >&2

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }'; }
echo "$n frequency records; median of $runs runs; seconds"
printf '%-24s %9s %-22s %9s %7s  %s\n' operation menu against seconds ratio target
printf '%-24s %9s %-22s %9s %7s  %s\n' "Reindex Database" "$menu_reindex" "pack + reindex" "$tool_reindex" "$(ratio "$menu_reindex" "$tool_reindex")" "<= 1.3"
printf '%-24s %9s %-22s %9s %7s  %s\n' "MDF To Sequential" "$menu_export" "export" "$tool_export" "$(ratio "$menu_export" "$tool_export")" "<= 1.3"
printf '%-24s %9s %-22s %9s %7s  %s\n' "Sequential To MDF" "$menu_import" "import" "$tool_import" "$(ratio "$menu_import" "$tool_import")" "<= 1.3"
printf '%-24s %9s %-22s %9s %7s  %s\n' "Reorganize Sequential" "$menu_wide" "import (12 columns)" "$tool_wide" "$(ratio "$menu_wide" "$tool_wide")" "<= 3"
