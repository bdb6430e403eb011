#!/usr/bin/env bash
# Builds and runs the benchmarks (not tests; CI never runs them). Each prints
# its figures as a ratio against a floor program measured in the same run.
#   bash scripts/bench.sh [BENCH...]   e.g. chapters/qv_bench_chapter_open (default: all)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
export QV_BUILD=${QV_BUILD:-$top/build}
bash "$top/scripts/setup.sh"
tree=$QV_BUILD/bench-tree
cmake -S "$top" -B "$tree" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-i686.cmake" \
      -DQV_SQLITE_DIR="$QV_BUILD/sqlite" -DQV_WINEPREFIX="$QV_BUILD/wineprefix" -DQV_BUILD_BENCH=ON >/dev/null
cmake --build "$tree"
source "$top/scripts/wine-session.sh"
benches=(chapters/qv_bench_chapter_open chapters/qv_bench_chapter_insert quotas/bench_quota_refill quotas/bench_find_quota
         quotas/bench_find_next
         files/qv_bench_backup files/qv_bench_memory server/qv_bench_server)
[ $# -gt 0 ] && benches=("$@")
# The server benchmark's cluster, stopped again whatever happens.
pg_dir=$(sed -n 's/^QV_PG_DIR:PATH=//p' "$tree/CMakeCache.txt")
bash "$top/scripts/pg-cluster.sh" start "$pg_dir/shared" >/dev/null
trap 'bash "$top/scripts/pg-cluster.sh" stop "$pg_dir/shared"; qv_stop_wine' EXIT
for bench in "${benches[@]}"; do
  echo "== $bench"
  (cd "$tree/bench/$(dirname "$bench")" && timeout 900 "$tree/wine-run.sh" "./$(basename "$bench").exe" </dev/null)
done
