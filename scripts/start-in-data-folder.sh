#!/usr/bin/env bash
# Starts kelv35 of a program folder in the user's data folder (KELV_HOME, by default
# ~/.local/share/kelvara), which becomes its DOS current directory:
#   start-in-data-folder.sh PROGRAM_FOLDER [display word]
# The files that come with the system are put there when missing or older than the
# program folder's; the code table and its index (the user edits the table) only when
# missing. The user's own tables, indexes, comments, text files and settings are never
# copied or replaced.
set -euo pipefail
program_dir=$(cd "$1" && pwd)
shift
data_dir=${KELV_HOME:-$HOME/.local/share/kelvara}
mkdir -p "$data_dir"

# The user's own kinds of file, which a program folder holds only when someone ran the
# program there: never copied.
users_own() {
  case "${1^^}" in
    *.MDF | *.IDX | *.CMT | *.TXT | KELV35.CFG) return 0 ;;
    *) return 1 ;;
  esac
}
# Copied when missing, never replaced: the user edits the code table.
kept_once_there() {
  case "${1^^}" in
    KELV35.001 | KELV35.002) return 0 ;;
    *) return 1 ;;
  esac
}

for shipped in "$program_dir"/*; do
  name=$(basename "$shipped")
  [ -f "$shipped" ] || continue
  case "$name" in kelv35 | kelvtool | *.sh) continue ;; esac
  users_own "$name" && continue
  target="$data_dir/$name"
  if [ -e "$target" ]; then
    kept_once_there "$name" && continue
    [ "$shipped" -nt "$target" ] || continue
  fi
  # Beside it first, then renamed over it: a copy cut short never stands in its place.
  cp -p "$shipped" "$target.new$$"
  mv -f "$target.new$$" "$target"
done

cd "$data_dir"
exec "$program_dir/kelv35" "$@"
