#!/usr/bin/env bash
# Installs what is missing (Debian; apt-get as root): scripts/ensure-deps.sh run|test
#   run    what building and running the program needs
#   test   that, and what the tests need (KELV_WANT_FUZZ=1: the fuzz build's clang too)
set -euo pipefail
purpose=${1:-test}

need=()
have_cmd() { command -v "$1" >/dev/null 2>&1; }
have_pkg() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }

have_cmd cmake || need+=(cmake)
have_cmd g++ || need+=(g++)
have_cmd make || need+=(make)
have_pkg libncurses-dev || need+=(libncurses-dev)
have_pkg nlohmann-json3-dev || need+=(nlohmann-json3-dev)
if [ "$purpose" = test ]; then
  have_cmd tmux || need+=(tmux)
  have_cmd script || need+=(bsdutils)
  have_cmd sqlite3 || need+=(sqlite3)
  [ -x /usr/bin/python3 ] || need+=(python3)
  have_cmd clang-tidy-16 || need+=(clang-tidy-16)
  for p in libgtest-dev libgmock-dev python3-dbf python3-dbfread; do
    have_pkg "$p" || need+=("$p")
  done
  if [ "${KELV_WANT_FUZZ:-0}" = 1 ]; then
    # clang 14 lacks std::source_location; the fuzz builds use 16.
    have_cmd clang++-16 || need+=(clang-16)
    have_pkg libclang-rt-16-dev || need+=(libclang-rt-16-dev)
  fi
fi

if [ ${#need[@]} -gt 0 ]; then
  echo "installing: ${need[*]}" >&2
  sudo=""
  [ "$(id -u)" = 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${need[@]}" >/dev/null
fi
