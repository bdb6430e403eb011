#!/usr/bin/env bash
# Builds the launcher benchmark, writes the large Access library with Jackcess
# (once, shared with the qvlib benchmark; needs Java, see
# tests/fixtures/jet/make-fixtures.sh) and runs it.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
export QV_BUILD=${QV_BUILD:-$top/build}
bash "$top/scripts/setup.sh"
tree=$QV_BUILD/bench-tree
cmake -S "$top" -B "$tree" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-i686.cmake" \
      -DQV_SQLITE_DIR="$QV_BUILD/sqlite" -DQV_WINEPREFIX="$QV_BUILD/wineprefix" -DQV_BUILD_BENCH=ON >/dev/null
cmake --build "$tree" --target launcher_bench launcher_floor_window
big=$tree/bench/qvlib/work/big.mdb
mkdir -p "$(dirname "$big")"
[ -s "$big" ] || bash "$top/tests/fixtures/jet/make-fixtures.sh" --big "$big"
work=$tree/bench/launcher/work
rm -rf "$work"
mkdir -p "$work"
source "$top/scripts/wine-session.sh"
timeout 1800 "$tree/wine-run.sh" "$tree/bench/launcher/launcher-bench.exe" "$(winepath -w "$big")" "$(winepath -w "$work")" "${1:-5}" </dev/null
