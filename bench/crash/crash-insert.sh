#!/usr/bin/env bash
# The long crash experiment (not a test; CI never runs it): builds the
# benchmarks' tree and kills host.exe KILLS times (default 120) during the
# ordered chapter insertion on 20,000 rows, then prints how many runs left the
# old rows, how many the new set, and how many a damaged file.
#
#   bash bench/crash/crash-insert.sh [KILLS]
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
export QV_BUILD=${QV_BUILD:-$top/build}
kills=${1:-120}
bash "$top/scripts/setup.sh"
tree=$QV_BUILD/bench-tree
cmake -S "$top" -B "$tree" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-i686.cmake" \
      -DQV_SQLITE_DIR="$QV_BUILD/sqlite" -DQV_WINEPREFIX="$QV_BUILD/wineprefix" -DQV_BUILD_BENCH=ON >/dev/null
cmake --build "$tree" --target bench_crash_insert
source "$top/scripts/wine-session.sh"
cd "$tree/bench/crash"
timeout 1800 "$tree/wine-run.sh" ./bench_crash_insert.exe "$kills" </dev/null
