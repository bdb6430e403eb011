#!/usr/bin/env bash
# Builds the qvlib benchmark, writes the large Access library with Jackcess
# (once; needs Java, see tests/fixtures/jet/make-fixtures.sh) and runs it.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
export QV_BUILD=${QV_BUILD:-$top/build}
bash "$top/scripts/setup.sh"
tree=$QV_BUILD/bench-tree
cmake -S "$top" -B "$tree" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-i686.cmake" \
      -DQV_SQLITE_DIR="$QV_BUILD/sqlite" -DQV_WINEPREFIX="$QV_BUILD/wineprefix" -DQV_BUILD_BENCH=ON >/dev/null
cmake --build "$tree" --target qvlib_bench
work=$tree/bench/qvlib/work
mkdir -p "$work"
[ -s "$work/big.mdb" ] || bash "$top/tests/fixtures/jet/make-fixtures.sh" --big "$work/big.mdb"
rm -f "$work"/floor-*.mdb "$work"/import-*.mdb
source "$top/scripts/wine-session.sh"
timeout 1800 "$tree/wine-run.sh" "$tree/bench/qvlib/qvlib-bench.exe" "$(winepath -w "$work/big.mdb")" "$(winepath -w "$work")" </dev/null
