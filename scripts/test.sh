#!/usr/bin/env bash
# Sets everything up, builds, and runs every test under Wine through CTest.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
export QV_BUILD=${QV_BUILD:-$top/build}
bash "$top/scripts/build.sh"
source "$top/scripts/wine-session.sh"
cd "$QV_BUILD"
ctest --output-on-failure --timeout 120 -j "$(nproc)" "$@" </dev/null
